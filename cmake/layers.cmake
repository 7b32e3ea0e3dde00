# Checks the includes of src/ against the program's layers: which folder of
# src/ may include which. Run with: cmake -DSRC=<src folder> -P cmake/layers.cmake
#
# A layer is a folder of src/ (platform/ and its sub-folders ui/, win32/ and
# headless/ are layers of their own), main.cpp, or a single file that sits
# apart from its folder. Each names the layers it may include besides
# itself; the graph is checked to be free of cycles. Only main.cpp reaches a
# backend (platform/win32, platform/headless; the tests do too, but they are
# not under src/), and only main.cpp and platform/win32 include the system's
# headers: outside them an angle include names a header of the C++ library
# (one without an extension), so that <windows.h>, <shellapi.h> and the like
# stay in the Windows backend. A file in a folder that is no layer, or an
# include of one, is wrong too.
#
# The includes read are #include "..." and #include <...>, with any blanks
# before and after the '#'. A quoted include names its file from src/ (a
# bare name is one of the same folder, or else a system header).

cmake_minimum_required(VERSION 3.21)
set(layers "")
macro(layer name)
  list(APPEND layers ${name})
  set(may_${name} ${ARGN})
endmacro()

#     layer                may include
layer(text)
layer(platform             text)
layer(platform/ui          platform)
# Everything the program reaches of Windows as one set, the toolkit with it.
layer(platform/platform.h  platform platform/ui)
layer(platform/headless    platform platform/platform.h platform/ui text)
layer(platform/win32       platform platform/platform.h platform/ui text)
layer(program              platform/platform.h)
layer(theme                platform platform/ui)
layer(hotkey               platform platform/ui text)
layer(launch               platform platform/ui text)
layer(request              platform platform/ui)
layer(pickup               platform platform/ui)
layer(storage              hotkey launch platform platform/platform.h text)
layer(tray                 platform platform/ui storage text)
layer(dialogs              hotkey launch platform platform/ui program storage text)
# The composition root: everything but the backends, which main.cpp picks.
layer(app                  dialogs hotkey launch pickup platform platform/platform.h platform/ui program
                           request storage text theme tray)
layer(main.cpp             app dialogs hotkey launch platform platform/platform.h platform/ui
                           platform/win32 program request storage text theme tray)
set(system_header_layers main.cpp platform/win32)
list(JOIN system_header_layers " and " system_header_names)

# The graph itself: every layer named is declared, and none reaches itself.
set(wrong "")
foreach(name IN LISTS layers)
  foreach(below IN LISTS may_${name})
    if(NOT below IN_LIST layers)
      string(APPEND wrong "\n  layer ${name} may include ${below}, which is not a layer")
    endif()
  endforeach()
endforeach()
function(find_cycle name path)
  if(name IN_LIST path)
    list(APPEND path ${name})
    list(JOIN path " -> " path)
    set(cycle "${path}" PARENT_SCOPE)
    return()
  endif()
  list(APPEND path ${name})
  foreach(below IN LISTS may_${name})
    if(below IN_LIST layers)
      find_cycle(${below} "${path}")
      if(cycle)
        set(cycle "${cycle}" PARENT_SCOPE)
        return()
      endif()
    endif()
  endforeach()
endfunction()
foreach(name IN LISTS layers)
  set(cycle "")
  find_cycle(${name} "")
  if(cycle)
    string(APPEND wrong "\n  the layers include each other: ${cycle}")
    break()
  endif()
endforeach()
if(wrong)
  message(FATAL_ERROR "cmake/layers.cmake declares a wrong graph:${wrong}")
endif()

# The layer of a file named from src/: the file's own, else its folder's,
# else "" (for main.cpp's own, see above). folder_of is set to the folder.
function(layer_of file out)
  get_filename_component(folder "${file}" DIRECTORY)
  set(folder_of "${folder}" PARENT_SCOPE)
  if(file IN_LIST layers)
    set(${out} "${file}" PARENT_SCOPE)
  elseif(NOT folder STREQUAL "" AND folder IN_LIST layers)
    set(${out} "${folder}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

if(NOT DEFINED SRC OR NOT IS_DIRECTORY "${SRC}")
  message(FATAL_ERROR "layers.cmake: SRC='${SRC}' is not a folder (run with -DSRC=<src folder>)")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)
file(GLOB_RECURSE sources RELATIVE ${SRC}
     ${SRC}/*.h ${SRC}/*.hh ${SRC}/*.hpp ${SRC}/*.inl ${SRC}/*.c ${SRC}/*.cc ${SRC}/*.cpp ${SRC}/*.cxx)
if(NOT sources)
  message(FATAL_ERROR "layers.cmake: ${SRC} holds no source file")
endif()
list(SORT sources)

foreach(source IN LISTS sources)
  layer_of("${source}" from)
  if(from STREQUAL "")
    if(folder_of STREQUAL "")
      string(APPEND wrong "\n  ${source}: a file of src/ itself, which is no layer")
    else()
      string(APPEND wrong "\n  ${source}: its folder ${folder_of}/ is not one of the layers")
    endif()
    continue()
  endif()
  get_filename_component(here "${source}" DIRECTORY)
  file(STRINGS ${SRC}/${source} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      string(STRIP "${line}" line)
      string(APPEND wrong "\n  ${source}: '${line}' is an include this check cannot read")
      continue()
    endif()
    set(quoted "${CMAKE_MATCH_1}")
    set(target "${CMAKE_MATCH_2}")
    if(quoted STREQUAL "\"")
      set(shown "\"${target}\"")
    else()
      set(shown "<${target}>")
    endif()
    # A bare quoted name is a file of the same folder, if there is one.
    if(quoted STREQUAL "\"" AND NOT target MATCHES "/" AND EXISTS "${SRC}/${here}/${target}")
      continue()
    endif()
    if(quoted STREQUAL "<" OR NOT target MATCHES "/")
      # A header of the C++ library has no extension; any other is the system's.
      if(target MATCHES "\\." AND NOT from IN_LIST system_header_layers)
        string(APPEND wrong "\n  ${source}: includes ${shown}, a system header,"
                            " which only ${system_header_names} include")
      endif()
      continue()
    endif()
    if(target MATCHES "(^|/)\\.\\.?/")
      string(APPEND wrong "\n  ${source}: includes ${shown}, which is not named from src/")
      continue()
    endif()
    layer_of("${target}" to)
    if(to STREQUAL "")
      string(APPEND wrong "\n  ${source}: includes ${shown}, whose folder ${folder_of}/ is not one of the layers")
    elseif(NOT to STREQUAL from AND NOT to IN_LIST may_${from})
      string(APPEND wrong "\n  ${source}: includes ${shown}, but ${from} may not include ${to}")
    endif()
  endforeach()
endforeach()
if(wrong)
  message(FATAL_ERROR "Includes that break the layers:${wrong}")
endif()
