# Turns the built-in shader files into the engine's text at build time: one char array a file.
#
# The files hold the very bytes a game directory receives in its shaders/ folder, with the CR LF
# line ends the engine's text files are written with; the engine's text has plain LF, which the
# I/O manager turns back into CR LF as it writes. Each file "name.fx" becomes
# moxtrell::builtin_shader_text::name in the header BuiltinShaderTexts.h.
#
# Included, it defines moxtrell_embed_builtin_shaders(target folder); run with cmake -P, it
# writes the header (-D SHADER_DIR=... -D OUTPUT=...).

if(CMAKE_SCRIPT_MODE_FILE)
  file(GLOB shaders "${SHADER_DIR}/*.fx")
  list(SORT shaders)
  set(text "// The built-in shaders' text, written at build time from their files, one array a file.\n")
  string(APPEND text "#pragma once\n\nnamespace moxtrell::builtin_shader_text {\n")
  foreach(shader ${shaders})
    get_filename_component(name "${shader}" NAME_WE)
    if(NOT name MATCHES "^[a-z_][a-z0-9_]*$")
      message(FATAL_ERROR "${shader}: a built-in shader's name must be a C++ name in lower case")
    endif()
    file(READ "${shader}" bytes HEX)
    # Every byte escaped, so that no text in a file can end the literal; escaped byte by byte,
    # CR LF is matched only as two whole bytes. A line of the file is a line of the header.
    string(REGEX REPLACE "(..)" "\\\\x\\1" bytes "${bytes}")
    string(REPLACE "\\x0d\\x0a" "\\x0a" bytes "${bytes}")
    string(REPLACE "\\x0a" "\\x0a\"\n    \"" bytes "${bytes}")
    string(APPEND text "\ninline constexpr char ${name}[] =\n    \"${bytes}\";\n")
  endforeach()
  string(APPEND text "\n}  // namespace moxtrell::builtin_shader_text\n")
  file(WRITE "${OUTPUT}" "${text}")
  return()
endif()

set(MOXTRELL_BUILTIN_SHADERS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

# Gives target the header of the shader files in folder (relative to the calling CMakeLists.txt).
function(moxtrell_embed_builtin_shaders target folder)
  get_filename_component(dir "${folder}" ABSOLUTE)
  file(GLOB shaders CONFIGURE_DEPENDS "${dir}/*.fx")
  set(generated "${CMAKE_CURRENT_BINARY_DIR}/builtin_shaders")
  set(header "${generated}/BuiltinShaderTexts.h")
  add_custom_command(OUTPUT "${header}"
    COMMAND "${CMAKE_COMMAND}" -D "SHADER_DIR=${dir}" -D "OUTPUT=${header}" -P "${MOXTRELL_BUILTIN_SHADERS_SCRIPT}"
    DEPENDS ${shaders} "${MOXTRELL_BUILTIN_SHADERS_SCRIPT}"
    COMMENT "Embedding the built-in shaders"
    VERBATIM)
  target_sources(${target} PRIVATE "${header}")
  target_include_directories(${target} PRIVATE "${generated}")
endfunction()
