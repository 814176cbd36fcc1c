# Component server modules.

# qel_com_server(NAME <target> [REGISTER] [SOURCES <files...>] [DEPS <targets...>])
# Builds a component server: a shared module (loaded only with dlopen, never linked) named
# <target>.so in the build's bin/ folder, from SOURCES or else every .cpp file of the calling
# folder. Only the four entry points (QEL_COM_SERVER_MODULE) are exported; everything else stays
# inside the module, so every server keeps its own object map and lock count.
# REGISTER registers the module after each build with regsvr into the registry of the build's
# installation root (QEL_ROOT is cleared for that step, so a test root never receives it).
function(qel_com_server)
  cmake_parse_arguments(ARG "REGISTER" "NAME" "SOURCES;DEPS" ${ARGN})
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_library(${ARG_NAME} MODULE ${sources})
  set_target_properties(${ARG_NAME} PROPERTIES
    PREFIX ""
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  get_filename_component(parent ${CMAKE_CURRENT_SOURCE_DIR} DIRECTORY)
  target_include_directories(${ARG_NAME} PRIVATE ${parent})
  target_link_libraries(${ARG_NAME} PRIVATE qel_com ${ARG_DEPS})
  # clang's sanitizer (and fuzzer) runtimes are linked into the program only: a module built with
  # them leaves their symbols to the program that loads it.
  if(NOT (QEL_SANITIZE AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang"))
    target_link_options(${ARG_NAME} PRIVATE -Wl,--no-undefined)
  endif()
  if(ARG_REGISTER)
    add_dependencies(${ARG_NAME} regsvr)
    add_custom_command(TARGET ${ARG_NAME} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E env --unset=QEL_ROOT $<TARGET_FILE:regsvr> $<TARGET_FILE:${ARG_NAME}>
      COMMENT "Registering ${ARG_NAME}"
      VERBATIM)
  endif()
endfunction()
