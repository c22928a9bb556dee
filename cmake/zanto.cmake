# Shared build settings: warnings, sanitizers, the CP932 charset of the saver module, and the
# embedding of binary resources.

add_library(zanto_warnings INTERFACE)
target_compile_options(zanto_warnings INTERFACE -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(ZANTO_WERROR)
  # GCC 12 reports these from inside the standard library when optimising, on correct code.
  target_compile_options(zanto_warnings INTERFACE -Werror
    $<$<CXX_COMPILER_ID:GNU>:-Wno-error=array-bounds -Wno-error=restrict
                             -Wno-error=stringop-overflow -Wno-error=stringop-overread>)
endif()

if(ZANTO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# The saver module's text is CP932: sources stay UTF-8, narrow literals become Shift-JIS.
add_library(zanto_cp932 INTERFACE)
target_compile_options(zanto_cp932 INTERFACE -finput-charset=UTF-8 -fexec-charset=CP932)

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
