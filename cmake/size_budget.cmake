# Fails when FILE is larger than LIMIT bytes: pathkite.exe has a size budget.
#   cmake -DFILE=<path> -DLIMIT=<bytes> -P size_budget.cmake
file(SIZE "${FILE}" size)
math(EXPR kib "${size} / 1024")
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} is ${size} bytes (${kib} KiB), over its budget of ${LIMIT} bytes")
endif()
message(STATUS "${FILE} is ${size} bytes (${kib} KiB), within its budget of ${LIMIT} bytes")
