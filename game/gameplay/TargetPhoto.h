#pragma once
// The pictures of the cake: the target design photographed from the hidden finished copy
// (the on-screen preview and the result screen's left picture) and the player's finished
// cake (the result screen's right picture). Both are taken with shadows off by the preview
// cameras, which stay inactive between photographs.

#include <memory>

#include "engine/core/Ref.h"

namespace Engine {
class Camera;
class RawImage;
class Texture2D;
}  // namespace Engine

namespace Tavi {

class Level;

class TargetPhoto {
public:
    static constexpr int PREVIEW_PICTURE_SIZE = 256;
    // Crisp on a 1080-wide screen, where a card shows its picture about 400 pixels across.
    static constexpr int RESULT_PICTURE_SIZE = 512;

    TargetPhoto() = default;
    TargetPhoto(Engine::Ref<Engine::Camera> previewCamera, Engine::Ref<Engine::Camera> resultCamera,
                Engine::Ref<Engine::RawImage> previewImage);

    /// Photographs the hidden finished copy into the on-screen preview and scales its frame
    /// to the cake.
    void PhotographPreview(const Level& preview) const;
    /// The design picture of the hidden finished copy for the result screen. Taken at the end
    /// of another frame than the preview, so that no one frame renders both.
    std::shared_ptr<Engine::Texture2D> PhotographDesign(const Level& preview) const;
    /// The player's cake for the result screen, taken on the preview layer.
    std::shared_ptr<Engine::Texture2D> PhotographResult(Level& level) const;

    /// A size x size picture of what `camera` sees, rendered once.
    static std::shared_ptr<Engine::Texture2D> Render(Engine::Camera& camera, int size);

private:
    Engine::Ref<Engine::Camera> previewCamera;
    Engine::Ref<Engine::Camera> resultCamera;
    Engine::Ref<Engine::RawImage> previewImage;
};

}  // namespace Tavi
