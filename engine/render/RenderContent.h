#pragma once

namespace Engine {

/// Makes the renderer's component types nameable in templates and scenes, and PNG files
/// loadable by resource path as textures and whole-picture sprites ("Sprites/coin"), with
/// meshes and materials (RenderResources).
void RegisterRenderContent();

}  // namespace Engine
