#pragma once
// Shaders as content files below Shaders/, named by their path there: the shader
// "Water/Calm" is Shaders/Water/Calm.shader.json, found by Shader::Find when nothing of that
// name is built in. The file gives the render state and the GLSL files of the two stages:
//   {"vertex": "Water/Calm.vert", "fragment": "Water/Calm.frag",
//    "blend": "Opaque|Alpha|Premultiplied|Additive", "zWrite": true,
//    "zTest": "Never|Less|Equal|LessEqual|Greater|NotEqual|GreaterEqual|Always",
//    "cull": "Off|Front|Back", "colorWrite": true, "renderQueue": 2000,
//    "tags": [{"name": "RenderType", "value": "Opaque"}],
//    "colors": [{"name": "_Color", "value": [1, 1, 1, 1]}], "floats": [...]}
// (colours and floats are the shader's defaults), or only {"shader": "Lit"} to give another
// shader a resource path. GLSL files may pull in shared chunks with a line
//   #include "Water/Waves.glsl"
// (a path below Shaders/); each file goes in once, where it is first included. A missing file
// or an include cycle is reported and the shader draws in the error colour.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Shader;
struct ResourceFile;

class ShaderLoader {
public:
    static constexpr std::string_view FOLDER = "Shaders/";

    /// The resource loader of "shader.json" files.
    static std::shared_ptr<Shader> Load(const ResourceFile& file);
    /// GLSL file `path` (below Shaders/, with its extension) with its includes put in;
    /// nothing, and `problem` says why, when a file is missing or in an include cycle.
    static std::optional<std::string> ReadGlsl(std::string_view path, std::string& problem);
};

}  // namespace Engine
