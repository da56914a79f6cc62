# Refuses an include that goes up the folders' order, and a folder of sources that has no place in it.
#
# Each folder of the program's code has a rank, from the bottom: base; toolkit and payload side by
# side; texts and pictures side by side; system; install; then app (the setup) and uninstaller
# (the uninstaller's front end) side by side on one level; then wordproc (the word processor, whose "-ui" is the uninstaller). A folder may include
# its own headers and those of the folders of a lower rank only: never one above it, nor one
# beside it on its own level. A top-level folder holding sources that is neither ranked here nor
# named as lying outside the program's code is refused, and so is an include of such a folder.
# Run as a script: cmake -DSOURCE_DIR=<project> -DSTAMP=<file written when all is well> -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)

# folder:rank, from the bottom.
set(ranks base:0 toolkit:1 payload:1 texts:2 pictures:2 system:3 install:4 app:5 uninstaller:5 wordproc:6)
# Sources that are not the programs' code: build-time programs built natively (tools), the
# benchmark's programs (bench), the fuzz targets (fuzz), the tests (tests) and the resource
# scripts (resources).
set(outside bench fuzz resources tests tools)

set(layers "")
foreach(entry IN LISTS ranks)
  string(REPLACE ":" ";" entry ${entry})
  list(GET entry 0 folder)
  list(GET entry 1 rank)
  list(APPEND layers ${folder})
  set(rank_of_${folder} ${rank})
endforeach()

set(faults "")

# Every top-level folder with sources of its own has a place.
file(GLOB children LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/*)
foreach(folder IN LISTS children)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${folder} OR folder IN_LIST layers OR folder IN_LIST outside)
    continue()
  endif()
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.in)
  if(sources)
    string(APPEND faults "  ${folder}/ holds sources but has no rank: give it one in cmake/check_layers.cmake\n")
  endif()
endforeach()

foreach(folder IN LISTS layers)
  set(own_rank ${rank_of_${folder}})
  file(GLOB sources ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.in)
  foreach(source IN LISTS sources)
    file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]+\"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]+\"([a-z_]+)/.*$" "\\1" included ${line})
      if(included STREQUAL folder)
        continue()
      endif()
      file(RELATIVE_PATH name ${SOURCE_DIR} ${source})
      if(NOT included IN_LIST layers)
        string(APPEND faults "  ${name}: ${line} (${included}/ has no rank)\n")
      elseif(rank_of_${included} EQUAL own_rank)
        string(APPEND faults "  ${name}: ${line} (${included}/ stands beside ${folder}/ on its level)\n")
      elseif(rank_of_${included} GREATER own_rank)
        string(APPEND faults "  ${name}: ${line} (${included}/ lies above ${folder}/)\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The folders' order is broken (cmake/check_layers.cmake):\n${faults}")
endif()
file(WRITE ${STAMP} "")
