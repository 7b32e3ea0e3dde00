# Runs cmake/layers.cmake on bad/src, a small tree with faults planted in
# it, and passes only when the check fails naming each of them and nothing
# else: each file there holds one kind of fault beside includes that are
# allowed. Run with: cmake -DLAYERS=<cmake/layers.cmake> -P check_bad.cmake
set(planted
  "storage/drive_names.h: includes \"platform/win32/win32.h\", but storage may not include platform/win32"
  "platform/ui/list_box.h: includes \"platform/headless/headless.h\", but platform/ui may not include platform/headless"
  "text/wide.h: includes \"storage/favorites.h\", but text may not include storage"
  "hotkey/key_names.cpp: includes <windows.h>, a system header"
  "hotkey/key_names.cpp: includes <shellapi.h>, a system header"
  "hotkey/key_names.cpp: includes \"widgets/gauge.h\", whose folder widgets/ is not one of the layers"
  "widgets/gauge.h: its folder widgets/ is not one of the layers"
)
set(tree ${CMAKE_CURRENT_LIST_DIR}/bad/src)
if(NOT IS_DIRECTORY ${tree} OR NOT EXISTS "${LAYERS}")
  message(FATAL_ERROR "check_bad.cmake: ${tree} or LAYERS='${LAYERS}' is missing")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${LAYERS}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
message("${output}")
set(wrong "")
if(status EQUAL 0)
  string(APPEND wrong "\n  the check passed")
endif()
if(NOT output MATCHES "Includes that break the layers:")
  string(APPEND wrong "\n  the check failed for another reason than the tree's includes")
endif()
foreach(fault IN LISTS planted)
  string(FIND "${output}" "    ${fault}" at)
  if(at EQUAL -1)
    string(APPEND wrong "\n  it does not name: ${fault}")
  endif()
endforeach()
# One line a fault: none reported of the includes that are allowed.
string(REGEX MATCHALL "\n    [^\n]+" reported "${output}")
list(LENGTH reported count)
list(LENGTH planted expected)
if(NOT count EQUAL expected)
  string(APPEND wrong "\n  it names ${count} faults where ${expected} are planted")
endif()
if(wrong)
  message(FATAL_ERROR "cmake/layers.cmake misjudges tests/layers/bad/src:${wrong}")
endif()
