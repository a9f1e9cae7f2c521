# Writes a C++ source holding every file of assets/shaders/ as a string, looked up by name.
# Run at build time with -DSHADER_DIR=... -DOUTPUT=...
file(GLOB shader_files RELATIVE ${SHADER_DIR} ${SHADER_DIR}/*.vert ${SHADER_DIR}/*.frag)
list(SORT shader_files)
set(body "")
foreach(name IN LISTS shader_files)
  file(READ ${SHADER_DIR}/${name} text)
  string(APPEND body "        {\"${name}\", R\"glsl(${text})glsl\"},\n")
endforeach()
file(WRITE ${OUTPUT}.tmp
"// Generated from assets/shaders at build time; edit the shader files instead.
#include <stdexcept>
#include <string>
#include <unordered_map>

#include \"engine/render/Shader.h\"

namespace engine {

const std::string& BuiltInShaderSource(const std::string& fileName) {
    static const std::unordered_map<std::string, std::string> sources = {
${body}    };
    auto it = sources.find(fileName);
    if (it == sources.end()) {
        throw std::out_of_range(\"no shader file assets/shaders/\" + fileName);
    }
    return it->second;
}

}  // namespace engine
")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
