#pragma once
// The engine's own shaders: "Unlit", "Unlit/Transparent", "VertexColor", "Lit", "Sprite",
// "SpriteMask", "Particle", "Particle/Additive", "Text", "DepthOnly".

namespace Engine {

class BuiltinShaders {
public:
    static void RegisterAll();
};

}  // namespace Engine
