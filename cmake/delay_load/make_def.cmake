# Turns one list of functions (a .def file with plain names) into the .def file dlltool needs
# for this width: i686 names carry their stdcall argument size ("MessageBoxW@16"), taken from
# the toolchain's own import library, so the list is written once for both widths.
#
# cmake -DLIST=user32.def -DIMPORT_LIBRARY=libuser32.a -DNM=nm -DSYMBOL_PREFIX=_ -DPROCESSOR=i686
#       -DOUTPUT=out.def -P make_def.cmake
# SYMBOL_PREFIX is "_" on i686, whose C names begin with an underscore, and empty on x86_64.
# A name followed by a processor ("GetWindowLongPtrW x86_64") exists for that width only: the
# other width's headers turn the call into another function, listed on its own line.
# A name that the import library does not export stops the build: it is misspelt, or it belongs
# to another DLL.

cmake_minimum_required(VERSION 3.20)

foreach(variable LIST IMPORT_LIBRARY NM PROCESSOR OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "make_def.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${NM} -g --defined-only ${IMPORT_LIBRARY}
                OUTPUT_VARIABLE symbols RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} cannot read ${IMPORT_LIBRARY}")
endif()

file(STRINGS ${LIST} lines)
set(library "")
set(names "")
set(in_exports FALSE)
foreach(line IN LISTS lines)
  string(REGEX REPLACE ";.*" "" line "${line}")
  string(STRIP "${line}" line)
  if(line STREQUAL "")
    continue()
  elseif(line MATCHES "^LIBRARY[ \t]+([^ \t]+)$")
    set(library ${CMAKE_MATCH_1})
  elseif(line STREQUAL "EXPORTS")
    set(in_exports TRUE)
  elseif(in_exports AND line MATCHES "^([A-Za-z_][A-Za-z0-9_]*)([ \t]+(x86_64|i686))?$")
    if("${CMAKE_MATCH_3}" STREQUAL "" OR "${CMAKE_MATCH_3}" STREQUAL "${PROCESSOR}")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
  else()
    message(FATAL_ERROR "${LIST}: cannot read the line \"${line}\"")
  endif()
endforeach()
if(library STREQUAL "" OR names STREQUAL "")
  message(FATAL_ERROR "${LIST} names no LIBRARY or no function under EXPORTS")
endif()

set(text "LIBRARY ${library}\nEXPORTS\n")
foreach(name IN LISTS names)
  # The import library holds __imp_<name> (x86_64), __imp__<name>@N (i686 stdcall) or
  # __imp__<name> (i686 cdecl, e.g. wsprintfW).
  if(NOT symbols MATCHES " I __imp_${SYMBOL_PREFIX}${name}(@[0-9]+)?\n")
    message(FATAL_ERROR "${LIST} lists ${name}, which ${IMPORT_LIBRARY} does not export")
  endif()
  string(APPEND text "${name}${CMAKE_MATCH_1}\n")
endforeach()
file(WRITE ${OUTPUT} "${text}")
