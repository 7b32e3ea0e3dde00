# The benchmark programs, built by the Windows build and run by
# scripts/bench.sh under Wine (ctest does not run them):
#   floor.exe  the options window's fifteen controls, its lists filled, and
#              a tray icon, and nothing else;
#   bare.exe   a window with no controls;
#   request_floor.exe  a request handed to a running copy that starts
#              Explorer, and nothing else: the sender and the receiver;
#   bench.exe  the console program that measures pathkite.exe against them
#              and prints the figures.
# Included by the Windows build after the pathkite target. floor.exe and
# bare.exe are linked as pathkite.exe is, so that only what they do differs;
# so is request_floor.exe, which imports user32 and kernel32 only.

set(PATHKITE_BENCH_LINK ${PATHKITE_STATIC_LINK} -Wl,--dynamicbase -Wl,--nxcompat -Wl,--gc-sections -s)

add_executable(bench_floor WIN32 bench/floor.cpp bench/floor.rc)
# The resource script takes the icon and the manifest from res/.
target_include_directories(bench_floor PRIVATE ${CMAKE_SOURCE_DIR}/res)
target_link_libraries(bench_floor PRIVATE comctl32 shell32 gdi32 user32 kernel32)
target_link_options(bench_floor PRIVATE ${PATHKITE_BENCH_LINK})
set_target_properties(bench_floor PROPERTIES OUTPUT_NAME floor)

add_executable(bench_bare WIN32 bench/bare.cpp)
target_link_libraries(bench_bare PRIVATE user32 kernel32)
target_link_options(bench_bare PRIVATE ${PATHKITE_BENCH_LINK})
set_target_properties(bench_bare PROPERTIES OUTPUT_NAME bare)

add_executable(bench_request_floor WIN32 bench/request_floor.cpp)
target_link_libraries(bench_request_floor PRIVATE user32 kernel32)
target_link_options(bench_request_floor PRIVATE ${PATHKITE_BENCH_LINK})
set_target_properties(bench_request_floor PROPERTIES OUTPUT_NAME request_floor)

add_executable(bench bench/bench.cpp)
target_link_libraries(bench PRIVATE e2e_harness psapi shell32 user32 kernel32)
target_link_options(bench PRIVATE ${PATHKITE_STATIC_LINK} -municode)
add_dependencies(bench pathkite bench_floor bench_bare bench_request_floor)
