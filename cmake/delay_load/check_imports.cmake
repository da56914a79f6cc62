# Checks, right after linking, that a program imports no DLL directly but the allowed ones.
#
# cmake -DOBJDUMP=objdump -DPROGRAM=setup.exe -DALLOWED=kernel32.dll,msvcrt.dll -P check_imports.cmake
# Any other direct import is loaded by Windows before the program's first statement, searched
# for in the program's own folder. On failure the program is removed, so that a setup or a word
# processor that would load such a DLL is never shipped by mistake, and the message names the
# functions that still come from a direct import.

cmake_minimum_required(VERSION 3.20)

foreach(variable OBJDUMP PROGRAM ALLOWED)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "check_imports.cmake: ${variable} is not set")
  endif()
endforeach()

execute_process(COMMAND ${OBJDUMP} -p ${PROGRAM} OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${PROGRAM}")
endif()

# The import table lists each DLL ("DLL Name: USER32.dll"), then its functions, one a line:
# address, hint, name. The table ends at the first line of the next section.
string(REPLACE "," ";" ALLOWED "${ALLOWED}")
list(JOIN ALLOWED ", " allowed_text)
# A semicolon or a bracket would change how CMake splits the lines; neither occurs in a name.
string(REGEX REPLACE "[][;]" "," dump "${dump}")
string(REPLACE "\n" ";" lines "${dump}")
set(dll "")
set(foreign "")
foreach(line IN LISTS lines)
  if(line MATCHES "^[ \t]*DLL Name: (.+)$")
    string(TOLOWER "${CMAKE_MATCH_1}" dll)
    if(dll IN_LIST ALLOWED)
      set(dll "")
    else()
      string(APPEND foreign "\n  ${CMAKE_MATCH_1}:")
    endif()
  elseif(NOT dll STREQUAL "" AND line MATCHES "^\t[0-9a-f]+\t +[0-9]+ +([A-Za-z_][A-Za-z0-9_@]*)$")
    string(APPEND foreign " ${CMAKE_MATCH_1}")
  elseif(line MATCHES "^[A-Z]")
    set(dll "")
  endif()
endforeach()

if(NOT foreign STREQUAL "")
  file(REMOVE ${PROGRAM})
  message(FATAL_ERROR
    "${PROGRAM} imports these DLLs directly:${foreign}\n"
    "It runs from a folder where a DLL of the same name may lie (a downloads folder, a temporary "
    "folder): it may import nothing but ${allowed_text} directly. List the functions in "
    "cmake/delay_load/<dll>.def (a new DLL also in the corvelle_delay_load_libraries line of "
    "CMakeLists.txt); the program has been removed.")
endif()
