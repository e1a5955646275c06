/*
 * Registers the renderer's component types with ComponentRegistry and its file loaders with
 * Resources. A PNG has three loaders, picked by the type asked for: Texture2D takes the readable
 * path, while Texture and Sprite take the one for pictures that are only sampled. These loaders
 * share LoadTexture, which logs a warning and returns null when the file cannot be read or
 * decoded.
 */
#include "engine/render/RenderContent.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Resources.h"

namespace Engine {
namespace {

/// Pictures asked for as sprites or plain textures are only sampled: they are decoded when
/// first drawn and their CPU pixels go once the GPU has them. Asked for as a Texture2D they
/// are decoded now and stay readable.
std::shared_ptr<Texture2D> LoadTexture(const ResourceFile& file, bool readable) {
    const std::optional<std::string> bytes = file.ReadAll();
    auto texture = std::make_shared<Texture2D>(1, 1);
    bool loaded = false;
    // The readable path decodes straight from the local bytes. The sampling path gets its own
    // copy, because decoding happens after this function has returned.
    if (bytes && readable)
        loaded = texture->LoadImage(
            {reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()});
    else if (bytes)
        loaded = texture->LoadImageForSampling({bytes->begin(), bytes->end()});
    if (!loaded) {
        Log::Warning(file.displayName + ": not a readable picture");
        return nullptr;
    }
    return texture;
}

std::shared_ptr<Texture2D> LoadReadableTexture(const ResourceFile& file) {
    return LoadTexture(file, true);
}

std::shared_ptr<Sprite> LoadSprite(const ResourceFile& file) {
    std::shared_ptr<Texture2D> texture = LoadTexture(file, false);
    if (!texture)
        return nullptr;
    // The size is read before the first draw, so LoadImageForSampling must already have set it
    // although the pixels are not decoded yet.
    const Rect whole{0, 0, static_cast<float>(texture->Width()),
                     static_cast<float>(texture->Height())};
    return Sprite::Create(texture, whole);
}

}  // namespace

void RegisterRenderContent() {
    auto& registry = ComponentRegistry::Instance();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshFilter>();
    registry.Register<MeshRenderer>();
    registry.Register<SpriteRenderer>();
    registry.Register<SpriteMask>();
    registry.Register<ParticleSystem>();
    Resources::RegisterLoader<Texture2D>({"png"}, &LoadReadableTexture);
    // The lambda turns the Texture2D pointer into the Texture pointer that this loader has to
    // return.
    Resources::RegisterLoader<Texture>({"png"},
                                       [](const ResourceFile& file) -> std::shared_ptr<Texture> {
                                           return LoadTexture(file, false);
                                       });
    Resources::RegisterLoader<Sprite>({"png"}, &LoadSprite);
    RenderResources::RegisterLoaders();
}

}  // namespace Engine
