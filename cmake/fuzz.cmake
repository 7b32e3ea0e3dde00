# The libFuzzer targets (preset "fuzz"). Included from the headless branch of
# the top-level CMakeLists.txt when PATHKITE_FUZZ is ON.
#
# The preset compiles everything, the libraries included, with
# -fsanitize=fuzzer-no-link,address,undefined: coverage for the fuzzer and
# the two sanitizers everywhere. Only the fuzz targets link libFuzzer itself,
# which brings their main().

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "PATHKITE_FUZZ needs clang (libFuzzer); configure with the \"fuzz\" preset")
endif()

# CMake drops the cached flags when a build folder changes compiler; the
# next configure brings them back.
if(NOT CMAKE_CXX_FLAGS MATCHES "fuzzer-no-link")
  message(FATAL_ERROR "PATHKITE_FUZZ: the libraries are not instrumented (CMAKE_CXX_FLAGS lacks "
                      "-fsanitize=fuzzer-no-link); configure with the \"fuzz\" preset, again if it just changed compiler")
endif()

set(PATHKITE_FUZZ_TARGETS defaults_line defaults_restore reg_text)
set(PATHKITE_FUZZ_SANITIZERS "-fsanitize=fuzzer,address,undefined")

foreach(target IN LISTS PATHKITE_FUZZ_TARGETS)
  add_executable(fuzz_${target} fuzz/${target}.cpp)
  target_link_libraries(fuzz_${target} PRIVATE pathkite_headless)
  target_compile_options(fuzz_${target} PRIVATE ${PATHKITE_FUZZ_SANITIZERS})
  target_link_options(fuzz_${target} PRIVATE ${PATHKITE_FUZZ_SANITIZERS})
  # Every seed once, with no fuzzing: a quick check that the seeds still pass.
  add_test(NAME fuzz_seeds_${target}
           COMMAND fuzz_${target} -runs=0 ${CMAKE_SOURCE_DIR}/fuzz/corpus/${target})
  set_tests_properties(fuzz_seeds_${target} PROPERTIES LABELS fuzz TIMEOUT 120)
endforeach()

list(TRANSFORM PATHKITE_FUZZ_TARGETS PREPEND fuzz_ OUTPUT_VARIABLE PATHKITE_FUZZ_EXECUTABLES)
add_custom_target(fuzzers DEPENDS ${PATHKITE_FUZZ_EXECUTABLES})
