#pragma once
// Loaders of meshes and materials by resource path, so templates and scenes can name them
// (pictures are loaded by RegisterRenderContent):
//   meshes    "Meshes/Cake3"   -> Meshes/Cake3.mesh.json     (vertices, normals, uv, colors,
//                                                             triangles)
//   materials "Materials/Cake" -> Materials/Cake.mat.json    (shader by name, render queue,
//                                                             instancing, named colours,
//                                                             floats, vectors and textures
//                                                             with scale and offset)
//   shaders   "Shaders/Glass"  -> Shaders/Glass.shader.json  (render state and GLSL files,
//                                                             see ShaderLoader)

#include <string>

namespace Engine {

class Mesh;

class RenderResources {
public:
    /// Registers the loaders; calling it again does nothing.
    static void RegisterLoaders();

    /// The text of a mesh file, for tools that write content.
    static std::string WriteMesh(const Mesh& mesh);
};

}  // namespace Engine
