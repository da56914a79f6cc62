# Loading Windows DLLs on first use, for a program that must restrict the DLL search first.
#
# setup.exe usually runs from a downloads folder, where anyone may have left a DLL named like a
# system one. Windows loads a program's direct imports, and the DLLs those import, before its
# first statement, searching the program's own folder first: so the setup imports only
# kernel32 and the C runtime directly. Every other system DLL is delay-loaded: its functions
# are called as usual, and the DLL is loaded on the first call, by which time wWinMain has
# restricted the search to the system folder.
#
# corvelle_delay_load(TARGET DLL...) links the target with a delay-load import library for each
# DLL, made by dlltool from cmake/delay_load/<dll>.def (the functions we call, plain names for
# both widths). It then checks after every link that the target imports nothing but kernel32
# and msvcrt directly: a function missing from a .def would otherwise come quietly from the
# ordinary import library, which stays on the link line after ours.

set(CORVELLE_DELAY_LOAD_DIR ${CMAKE_CURRENT_LIST_DIR}/delay_load)

function(corvelle_delay_load target)
  # The C names of i686 begin with an underscore; those of x86_64 do not.
  if(CMAKE_SIZEOF_VOID_P EQUAL 4)
    set(symbol_prefix "_")
  else()
    set(symbol_prefix "")
  endif()
  set(libraries "")
  foreach(dll IN LISTS ARGN)
    set(list ${CORVELLE_DELAY_LOAD_DIR}/${dll}.def)
    set(def ${CMAKE_BINARY_DIR}/delay_load/${dll}.def)
    set(library ${CMAKE_BINARY_DIR}/delay_load/lib${dll}_delay.a)
    find_library(CORVELLE_IMPORT_LIBRARY_${dll} NAMES lib${dll}.a REQUIRED)
    add_custom_command(
      OUTPUT ${library}
      COMMAND ${CMAKE_COMMAND} -DLIST=${list} -DIMPORT_LIBRARY=${CORVELLE_IMPORT_LIBRARY_${dll}} -DNM=${CMAKE_NM}
              -DSYMBOL_PREFIX=${symbol_prefix} -DOUTPUT=${def} -P ${CORVELLE_DELAY_LOAD_DIR}/make_def.cmake
      # --kill-at: the i686 names carry their argument size (@N), the DLL exports them without.
      COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-delaylib ${library} --kill-at
      DEPENDS ${list} ${CORVELLE_DELAY_LOAD_DIR}/make_def.cmake
      COMMENT "Making the delay-load import library of ${dll}"
      VERBATIM)
    list(APPEND libraries ${library})
  endforeach()
  add_custom_target(${target}_delay_load DEPENDS ${libraries})
  add_dependencies(${target} ${target}_delay_load)
  # On the link line these come after the libraries the target already links (call this after
  # target_link_libraries), whose calls they serve, and before the ordinary import libraries
  # that those libraries and the compiler bring: the linker takes each function from the first
  # library that has it.
  target_link_libraries(${target} PRIVATE ${libraries})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} -DPROGRAM=$<TARGET_FILE:${target}>
            -DALLOWED=kernel32.dll,msvcrt.dll -P ${CORVELLE_DELAY_LOAD_DIR}/check_imports.cmake
    VERBATIM)
endfunction()
