# Helpers shared by every folder of the tree.

# Adds the subfolders named in ARGN that hold a CMakeLists.txt, in the order given.
function(qel_add_existing_subdirectories)
  foreach(dir IN LISTS ARGN)
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()

# Stops the configuration when a dependency named like a target (qel_... or Package::Name) is not
# a target yet: a missing layer or library is an error here, never a link step left out.
function(qel_require_targets user)
  foreach(dep IN LISTS ARGN)
    if((dep MATCHES "^qel_" OR dep MATCHES "::") AND NOT TARGET ${dep})
      message(FATAL_ERROR "${user} needs ${dep}, which is not defined before it (folder order?)")
    endif()
  endforeach()
endfunction()

# Builds `target` after the three component modules and hands it their files as
# QEL_HESTAN4_MODULE, QEL_ANALOG_SERVER and QEL_DIGITAL_SERVER, for the end-to-end tests and
# benchmarks that register them into a root of their own. A module that is not in the tree stops
# the configuration (CMake's own check of the dependency).
function(qel_uses_components target)
  add_dependencies(${target} QELHestan4 QELVantorATV QELVantorDTV)
  target_compile_definitions(${target} PRIVATE QEL_HESTAN4_MODULE="$<TARGET_FILE:QELHestan4>"
    QEL_ANALOG_SERVER="$<TARGET_FILE:QELVantorATV>" QEL_DIGITAL_SERVER="$<TARGET_FILE:QELVantorDTV>")
endfunction()

# Every .cpp/.c file of `folder` and of the subfolders named (paths relative to it), as `out`.
# A subfolder that is named but missing, or one that holds sources but is not named, stops the
# configuration: no source is built or left out by accident.
function(_qel_folder_sources out folder owner)
  set(patterns ${folder}/*.cpp ${folder}/*.c)
  foreach(sub IN LISTS ARGN)
    if(NOT IS_DIRECTORY ${folder}/${sub})
      message(FATAL_ERROR "${owner}: subfolder ${sub} does not exist in ${folder}")
    endif()
    list(APPEND patterns ${folder}/${sub}/*.cpp ${folder}/${sub}/*.c)
  endforeach()
  if(ARGN)
    file(GLOB_RECURSE all RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*.cpp ${folder}/*.c)
    foreach(file IN LISTS all)
      get_filename_component(dir ${file} DIRECTORY)
      if(dir AND NOT dir IN_LIST ARGN)
        message(FATAL_ERROR "${owner}: ${folder}/${file} lies in a subfolder that is not listed")
      endif()
    endforeach()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# qel_library(NAME <target> [SHARED|STATIC] [SUBFOLDERS <dirs...>] [DEPS <targets...>]
#   [PRIVATE_DEPS <targets...>])
# Builds every .cpp/.c file of the calling folder (and of the SUBFOLDERS named, one level down,
# for a library split by concern) into one library. Headers are found as "<folder>/<File>.h" or
# "<folder>/<subfolder>/<File>.h" from the folder's parent (platform/, program/ or capture/).
# The files are compiled in batches of eight (a unity build), so names local to one file must not
# collide with another file's of the same library, a file-scope `using namespace` would reach the
# next files, and a C header's macros that clash with the tree's names are undefined after it.
function(qel_library)
  cmake_parse_arguments(ARG "SHARED;STATIC" "NAME" "SUBFOLDERS;DEPS;PRIVATE_DEPS" ${ARGN})
  _qel_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_NAME} ${ARG_SUBFOLDERS})
  if(NOT sources)
    message(FATAL_ERROR "${ARG_NAME}: no source files in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  qel_require_targets(${ARG_NAME} ${ARG_DEPS} ${ARG_PRIVATE_DEPS})
  if(ARG_STATIC)
    add_library(${ARG_NAME} STATIC ${sources})
  else()
    add_library(${ARG_NAME} SHARED ${sources})
  endif()
  # Compiled in batches of eight files: shared headers are read once per batch.
  set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${ARG_NAME} PUBLIC ${parent})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# qel_test(NAME <target> LIBS <targets...> [SUBFOLDERS <dirs...>] [DATA <targets...>]
#   [LABELS <labels...>] [SHARDS <n>])
# One test executable from every .cpp file of the calling folder and of the SUBFOLDERS named
# (tests mirror a library's subfolders), registered with CTest. The folder is on the include path,
# so a support header at its top is found from its subfolders. DATA names the targets that lay
# out the data the tests read (data/...): building the tests builds them too.
#
# Each test is registered on its own (label "each": `ctest -R <name>` runs one test in its own
# process), and the executable is registered again as SHARDS runs (default 2) that split its tests
# between them (label "shard"). The full run takes the shards: starting one sanitized test program
# costs more than most tests, and a program per test spent more time starting than testing.
function(qel_test)
  cmake_parse_arguments(ARG "" "NAME;SHARDS" "LIBS;SUBFOLDERS;DATA;LABELS" ${ARGN})
  _qel_folder_sources(sources ${CMAKE_CURRENT_SOURCE_DIR} ${ARG_NAME} ${ARG_SUBFOLDERS})
  if(NOT sources)
    message(FATAL_ERROR "${ARG_NAME}: no test sources in ${CMAKE_CURRENT_SOURCE_DIR}")
  endif()
  qel_require_targets(${ARG_NAME} ${ARG_LIBS} ${ARG_DATA})
  add_executable(${ARG_NAME} ${sources})
  # Test files are compiled in batches: the test framework's headers are read once per batch.
  set_target_properties(${ARG_NAME} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  # In a batch every test file but the first counts as an included header, so a test class
  # deriving from its file's local fixture draws a linkage warning that means nothing here.
  target_compile_options(${ARG_NAME} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
  target_include_directories(${ARG_NAME} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PRIVATE qel_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(ARG_DATA)
    add_dependencies(${ARG_NAME} ${ARG_DATA})
  endif()
  set(labels unit ${ARG_LABELS})
  gtest_discover_tests(${ARG_NAME}
    DISCOVERY_TIMEOUT 60
    PROPERTIES LABELS "each;${labels}" TIMEOUT 300)
  if(NOT ARG_SHARDS)
    set(ARG_SHARDS 2)
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(index RANGE ${last})
    set(shard ${ARG_NAME}.shard${index})
    add_test(NAME ${shard} COMMAND ${ARG_NAME})
    set_tests_properties(${shard} PROPERTIES LABELS "shard;${labels}" TIMEOUT 1500
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# The folder of real broadcast captures, shared/fixtures/ts beside the project's folder (or beside
# a folder above it, where a work tree lies deeper), as `out`; empty when there is none. Tests and
# benchmarks that read the captures get it as QEL_TS_FIXTURES and skip them when it is empty.
function(qel_find_ts_fixtures out)
  set(dir ${PROJECT_SOURCE_DIR})
  set(found "")
  foreach(level RANGE 2)
    get_filename_component(dir ${dir} DIRECTORY)
    if(IS_DIRECTORY ${dir}/shared/fixtures/ts)
      set(found ${dir}/shared/fixtures/ts)
      break()
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# qel_version_info(<target> [FILE_VERSION <text>] [PRODUCT_VERSION <text>] [COMPANY_NAME <text>]
#   [FILE_DESCRIPTION <text>] [INTERNAL_NAME <text>] [LEGAL_COPYRIGHT <text>]
#   [ORIGINAL_FILENAME <text>] [PRODUCT_NAME <text>] [COMMENTS <text>] [LEGAL_TRADEMARKS <text>]
#   [FIXED_FILE_VERSION a.b.c.d] [FIXED_PRODUCT_VERSION a.b.c.d])
# Compiles a version block into a program or shared library (section ".qel_version", read by
# GetFileVersionInfo). The strings go under the translation 0409/04e4 ("040904e4"). The fixed
# version numbers default to the first four numbers of the version texts. FILE_VERSION and
# PRODUCT_VERSION default to the project's version.
function(qel_version_info target)
  set(keys FILE_VERSION PRODUCT_VERSION COMPANY_NAME FILE_DESCRIPTION INTERNAL_NAME LEGAL_COPYRIGHT
      ORIGINAL_FILENAME PRODUCT_NAME COMMENTS LEGAL_TRADEMARKS FIXED_FILE_VERSION FIXED_PRODUCT_VERSION)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "${keys}" "")
  if(NOT DEFINED ARG_FILE_VERSION)
    set(ARG_FILE_VERSION "${PROJECT_VERSION}")
  endif()
  if(NOT DEFINED ARG_PRODUCT_VERSION)
    set(ARG_PRODUCT_VERSION "${ARG_FILE_VERSION}")
  endif()
  if(NOT DEFINED ARG_FIXED_FILE_VERSION)
    set(ARG_FIXED_FILE_VERSION "${ARG_FILE_VERSION}")
  endif()
  if(NOT DEFINED ARG_FIXED_PRODUCT_VERSION)
    set(ARG_FIXED_PRODUCT_VERSION "${ARG_PRODUCT_VERSION}")
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
    set(file_type "dll")
  else()
    set(file_type "app")
  endif()

  # One C string literal per line; backslashes, quotes and line breaks escaped. Values are never
  # put in a CMake list, so a ';' in a text stays a ';'.
  set(literal "")
  macro(_qel_version_line text)
    set(_line "${text}")
    string(REPLACE "\\" "\\\\" _line "${_line}")
    string(REPLACE "\"" "\\\"" _line "${_line}")
    string(REPLACE "\n" " " _line "${_line}")
    string(REPLACE "\r" " " _line "${_line}")
    string(APPEND literal "    \"${_line}\\n\"\n")
  endmacro()
  _qel_version_line("QELVERSION 1")
  _qel_version_line("@FileVersion=${ARG_FIXED_FILE_VERSION}")
  _qel_version_line("@ProductVersion=${ARG_FIXED_PRODUCT_VERSION}")
  _qel_version_line("@FileType=${file_type}")
  _qel_version_line("@Translation=040904e4")
  foreach(pair FILE_VERSION:FileVersion PRODUCT_VERSION:ProductVersion COMPANY_NAME:CompanyName
          FILE_DESCRIPTION:FileDescription INTERNAL_NAME:InternalName LEGAL_COPYRIGHT:LegalCopyright
          ORIGINAL_FILENAME:OriginalFileName PRODUCT_NAME:ProductName COMMENTS:Comments
          LEGAL_TRADEMARKS:LegalTrademarks)
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 option)
    list(GET pair 1 key)
    if(DEFINED ARG_${option})
      _qel_version_line("${key}=${ARG_${option}}")
    endif()
  endforeach()
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${target}_version_info.c)
  file(CONFIGURE OUTPUT ${source} CONTENT
"/* Version block of ${target}, generated by qel_version_info. */
__attribute__((section(\".qel_version\"), used, aligned(1)))
static const char qel_version_block[] =
@literal@;
" @ONLY)
  target_sources(${target} PRIVATE ${source})
endfunction()

include(${CMAKE_CURRENT_LIST_DIR}/QelCom.cmake)
