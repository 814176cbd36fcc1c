# Helpers shared by every folder of the tree.

# Adds the subfolders named in ARGN that hold a CMakeLists.txt, in the order given.
function(qel_add_existing_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# qel_library(NAME <target> [SHARED|STATIC] [DEPS <targets...>] [PRIVATE_DEPS <targets...>])
# Builds every .cpp/.c file of the calling folder into one library. Headers are found as
# "<folder>/<File>.h" from the folder's parent (platform/, program/ or capture/).
function(qel_library)
  cmake_parse_arguments(ARG "SHARED;STATIC" "NAME" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  if(NOT sources)
    return()
  endif()
  if(ARG_STATIC)
    add_library(${ARG_NAME} STATIC ${sources})
  else()
    add_library(${ARG_NAME} SHARED ${sources})
  endif()
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${ARG_NAME} PUBLIC ${parent})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# qel_test(NAME <target> LIBS <targets...> [LABELS <labels...>])
# One test executable from every .cpp file of the calling folder, registered with CTest.
function(qel_test)
  cmake_parse_arguments(ARG "" "NAME" "LIBS;LABELS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE qel_test_common ${ARG_LIBS} GTest::gtest GTest::gmock)
  set(labels unit ${ARG_LABELS})
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "${labels}" TIMEOUT 300)
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/QelCom.cmake)
