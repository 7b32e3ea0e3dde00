# The installer, pathkite-setup.exe, built with NSIS from
# installer/pathkite.nsi, and its end-to-end tests in e2e_tests.
# Included by the Windows build after the pathkite and e2e_tests targets.

find_program(MAKENSIS_PROGRAM makensis REQUIRED)

set(PATHKITE_SETUP ${CMAKE_BINARY_DIR}/pathkite-setup.exe)
add_custom_command(
  OUTPUT ${PATHKITE_SETUP}
  COMMAND ${MAKENSIS_PROGRAM} -V2 -WX
          -DPATHKITE_VERSION=${PROJECT_VERSION}
          -DPATHKITE_EXE=$<TARGET_FILE:pathkite>
          -DPATHKITE_ICON=${CMAKE_SOURCE_DIR}/res/pathkite.ico
          -DOUTFILE=${PATHKITE_SETUP}
          ${CMAKE_SOURCE_DIR}/installer/pathkite.nsi
  DEPENDS pathkite ${CMAKE_SOURCE_DIR}/installer/pathkite.nsi ${CMAKE_SOURCE_DIR}/res/pathkite.ico
  COMMENT "Building pathkite-setup.exe"
  VERBATIM)
add_custom_target(installer ALL DEPENDS ${PATHKITE_SETUP})

target_sources(e2e_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/e2e/installer_test.cpp)
set_source_files_properties(${CMAKE_SOURCE_DIR}/tests/e2e/installer_test.cpp PROPERTIES
  COMPILE_DEFINITIONS "PATHKITE_EXPECTED_VERSION=\"${PROJECT_VERSION}\"")
# Reading shortcuts (IShellLink) needs COM.
target_link_libraries(e2e_tests PRIVATE ole32 uuid)
add_dependencies(e2e_tests installer)
pathkite_e2e_group(Installer "Installer.*:Installer/*:InstallerProgramFile.*" 400)
set_property(TEST e2e_Installer APPEND PROPERTY ENVIRONMENT "PATHKITE_SETUP=Z:${PATHKITE_SETUP}")
pathkite_e2e_group(Installer64 "Installer.*:Installer/*:InstallerProgramFile.*" 400 win64)
set_property(TEST e2e_Installer64 APPEND PROPERTY ENVIRONMENT "PATHKITE_SETUP=Z:${PATHKITE_SETUP}")
