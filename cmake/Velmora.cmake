# velmora_add_library(NAME SOURCES <files...> [PUBLIC <libs...>] [PRIVATE <libs...>])
# One static library per top-level folder. Its include directory is the source root (headers are
# included as "Folder/Name.h") plus the generated headers; PUBLIC lists only what its own headers
# need, so each consumer names the libraries it uses itself.
function(velmora_add_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC
    "${CMAKE_CURRENT_SOURCE_DIR}/.." "${PROJECT_BINARY_DIR}/generated")
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()
