# Loading Windows DLLs on first use, for the programs that must restrict the DLL search first.
#
# setup.exe usually runs from a downloads folder, and cwp.exe, which is also the uninstaller,
# runs with administrator rights from a copy of itself in a temporary folder: in both places
# someone may have left a DLL named like a system one. Windows loads a program's direct imports,
# and the DLLs those import, before its first statement, searching the program's own folder
# first: so both programs import only kernel32 and the C runtime directly. Every other system
# DLL is delay-loaded: its functions are called as usual, and the DLL is loaded on the first
# call, by which time wWinMain has restricted the search to the system folder.
#
# corvelle_delay_load_libraries(DLL...) makes, once for the whole build, a delay-load import
# library for each DLL, made by dlltool from cmake/delay_load/<dll>.def (the functions either
# program calls, plain names for both widths). corvelle_delay_load(TARGET) links a program with
# all of them (a program takes from each only the functions it calls; a DLL it never calls is
# not imported at all) and checks after every link that it imports nothing but kernel32 and
# msvcrt directly: a function missing from a .def would otherwise come quietly from the ordinary
# import library, which stays on the link line after ours.

set(CORVELLE_DELAY_LOAD_DIR ${CMAKE_CURRENT_LIST_DIR}/delay_load)

function(corvelle_delay_load_libraries)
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
              -DSYMBOL_PREFIX=${symbol_prefix} -DPROCESSOR=${CMAKE_SYSTEM_PROCESSOR} -DOUTPUT=${def}
              -P ${CORVELLE_DELAY_LOAD_DIR}/make_def.cmake
      # --kill-at: the i686 names carry their argument size (@N), the DLL exports them without.
      COMMAND ${CMAKE_DLLTOOL} --input-def ${def} --output-delaylib ${library} --kill-at
      DEPENDS ${list} ${CORVELLE_DELAY_LOAD_DIR}/make_def.cmake
      COMMENT "Making the delay-load import library of ${dll}"
      VERBATIM)
    list(APPEND libraries ${library})
  endforeach()
  # One target makes them all; each program waits for it, so that no library is made twice.
  add_custom_target(corvelle_delay_load_libraries DEPENDS ${libraries})
  set_property(GLOBAL PROPERTY CORVELLE_DELAY_LOAD_LIBRARIES ${libraries})
endfunction()

function(corvelle_delay_load target)
  get_property(libraries GLOBAL PROPERTY CORVELLE_DELAY_LOAD_LIBRARIES)
  if(NOT libraries)
    message(FATAL_ERROR "corvelle_delay_load(${target}): call corvelle_delay_load_libraries first")
  endif()
  add_dependencies(${target} corvelle_delay_load_libraries)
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
