# Fails when FILE imports comctl32.dll or shell32.dll at its start: pathkite.exe
# loads them at their first call (src/platform/win32/late_imports.cpp), so that
# a new process that only hands a request on loads neither. MinGW links
# shell32's import library by default, so a call of a function that file does
# not list would import the DLL again without a word at the link.
#   cmake -DOBJDUMP=<objdump> -DFILE=<path> -P late_imports.cmake
execute_process(COMMAND "${OBJDUMP}" -p "${FILE}" OUTPUT_VARIABLE headers RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} could not read ${FILE}")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" dlls "${headers}")
set(early "")
foreach(dll IN LISTS dlls)
  string(TOLOWER "${dll}" dll)
  if(dll MATCHES "(comctl32|shell32)\\.dll")
    list(APPEND early "${CMAKE_MATCH_1}.dll")
  endif()
endforeach()
if(early)
  message(FATAL_ERROR "${FILE} imports ${early} at its start: call it through src/platform/win32/late_imports.cpp")
endif()
message(STATUS "${FILE} imports neither comctl32.dll nor shell32.dll at its start")
