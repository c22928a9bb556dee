# Shared build settings: warnings, sanitizers, the CP932 literals of the saver module, and the
# embedding of binary resources.

add_library(zanto_warnings INTERFACE)
target_compile_options(zanto_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(ZANTO_WERROR)
  target_compile_options(zanto_warnings INTERFACE -Werror)
endif()

# Builds in different folders make the same files: debug information and __FILE__ name the
# source folder "." and the build folder "build" (mapped first: it may lie in the source folder,
# and the last matching map is the one taken).
add_compile_options(-ffile-prefix-map=${PROJECT_SOURCE_DIR}=. -ffile-prefix-map=${PROJECT_BINARY_DIR}=build)

if(ZANTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The saver module's text is CP932: its sources are UTF-8, and its narrow literals must be
# Shift-JIS bytes. Every compiler gets the same: the module's files are compiled from copies
# under <build>/cp932 (laid out as the source tree) in which those characters are written as
# escapes of their CP932 bytes (cmake/cp932_literals.py). A copy is remade whenever its source
# changes; it keeps every line in place and names its source with #line, for diagnostics.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(ZANTO_CP932_DIR ${PROJECT_BINARY_DIR}/cp932)
set(ZANTO_CP932_SCRIPT ${PROJECT_SOURCE_DIR}/cmake/cp932_literals.py)

# zanto_cp932(<target> <file>...): <target> builds the copies of <file>s (as sources, headers
# too), which are put at their path relative to the project's root under ${ZANTO_CP932_DIR};
# it is built after zanto_cp932_headers, which makes the copies of the module's headers. Must be
# called in the directory that defines <target>.
function(zanto_cp932 target)
  if(NOT target STREQUAL "zanto_cp932_headers")
    add_dependencies(${target} zanto_cp932_headers)
  endif()
  foreach(file IN LISTS ARGN)
    get_filename_component(source "${file}" ABSOLUTE)
    file(RELATIVE_PATH rel "${PROJECT_SOURCE_DIR}" "${source}")
    set(copy "${ZANTO_CP932_DIR}/${rel}")
    add_custom_command(
      OUTPUT "${copy}"
      COMMAND Python3::Interpreter "${ZANTO_CP932_SCRIPT}" "${source}" "${copy}"
      DEPENDS "${source}" "${ZANTO_CP932_SCRIPT}"
      COMMENT "CP932 literals of ${rel}"
      VERBATIM)
    target_sources(${target} PRIVATE "${copy}")
  endforeach()
endfunction()

# zanto_embed(<target> <file> <symbol>): compiles the bytes of <file> into <target> as
#   extern const unsigned char <symbol>[]; extern const std::size_t <symbol>_size;
function(zanto_embed target file symbol)
  get_filename_component(abs "${file}" ABSOLUTE)
  set(out "${CMAKE_CURRENT_BINARY_DIR}/embed_${symbol}.cpp")
  add_custom_command(
    OUTPUT "${out}"
    COMMAND ${CMAKE_COMMAND} -DIN=${abs} -DOUT=${out} -DSYMBOL=${symbol}
            -P "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    DEPENDS "${abs}" "${PROJECT_SOURCE_DIR}/cmake/embed.cmake"
    COMMENT "Embedding ${file}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
