#pragma once
// A view of the world: perspective or orthographic, drawn into the screen or a render
// texture. Enabled cameras render every frame in order of depth (lowest first); Render()
// draws one at once. Screen points are pixels from the bottom-left corner of the target;
// viewport points run 0..1 over the camera's rect; the z of both is the distance in front of
// the camera in world units.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace Engine {

class RenderTexture;
class Shader;
struct RenderScene;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    Camera();
    ~Camera() override;

    /// The enabled camera with the lowest depth that draws to the screen, or null.
    static Camera* Main();

    float FieldOfView() const { return fieldOfView_; }
    void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
    /// On a target narrower than this aspect (width / height) the view widens so that it
    /// still shows as much across as at this aspect; 0 keeps the authored height.
    float FitWidthBelowAspect() const { return fitWidthBelowAspect_; }
    void SetFitWidthBelowAspect(float aspect) { fitWidthBelowAspect_ = std::max(aspect, 0.0f); }
    /// The vertical field of view the projection uses, after the width fit (degrees).
    float EffectiveFieldOfView() const;
    /// The orthographic half height the projection uses, after the width fit.
    float EffectiveOrthographicSize() const;
    float NearClipPlane() const { return nearClip_; }
    void SetNearClipPlane(float distance) { nearClip_ = distance; }
    float FarClipPlane() const { return farClip_; }
    void SetFarClipPlane(float distance) { farClip_ = distance; }
    bool Orthographic() const { return orthographic_; }
    void SetOrthographic(bool orthographic) { orthographic_ = orthographic; }
    /// Half the view's height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }
    /// Width over height; follows the target unless set.
    float Aspect() const;
    void SetAspect(float aspect);
    void ResetAspect() { aspectSet_ = false; }

    CameraClearFlags ClearFlags() const { return clearFlags_; }
    void SetClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color BackgroundColor() const { return backgroundColor_; }
    void SetBackgroundColor(const Color& color) { backgroundColor_ = color; }
    /// Bit n set draws layer n.
    std::uint32_t CullingMask() const { return cullingMask_; }
    void SetCullingMask(std::uint32_t mask) { cullingMask_ = mask; }
    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }
    /// A camera drawn in the UI pass as if it were a root canvas of `CanvasSortingOrder`:
    /// over the canvases of that order and below, under the higher ones. The camera pass
    /// skips it, so objects in the player's hand can show over the HUD but under popups.
    bool DrawnWithCanvases() const { return drawnWithCanvases_; }
    void SetDrawnWithCanvases(bool drawn) { drawnWithCanvases_ = drawn; }
    int CanvasSortingOrder() const { return canvasSortingOrder_; }
    void SetCanvasSortingOrder(int order) { canvasSortingOrder_ = order; }
    /// Normalised viewport rect of the target.
    Engine::Rect Rect() const { return rect_; }
    void SetRect(const Engine::Rect& rect) { rect_ = rect; }

    const std::shared_ptr<RenderTexture>& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture);

    /// With an empty tag every object is drawn with `shader`; otherwise only objects whose
    /// shader has the same value for the tag, and the others are skipped.
    void SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag);
    void ResetReplacementShader();
    const std::shared_ptr<Shader>& ReplacementShader() const { return replacementShader_; }
    const std::string& ReplacementTag() const { return replacementTag_; }

    /// Draws the camera now, whether or not it is enabled.
    void Render();
    /// Called after each render of this camera; returns an id for removal.
    int AddPostRenderCallback(std::function<void(Camera&)> callback);
    void RemovePostRenderCallback(int id);
    void NotifyPostRender();

    // Pixel rect of the target this camera covers.
    Engine::Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;

    /// View matrix in GL convention: the camera looks down -Z.
    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 CameraToWorldMatrix() const;
    Matrix4x4 ProjectionMatrix() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    /// A ray from the near plane through the point, along the view.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void Reflect(Reflector& r) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 TargetSize() const;

    float fieldOfView_ = 60.0f;
    float fitWidthBelowAspect_ = 0.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 1000.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float aspect_ = 1.0f;
    bool aspectSet_ = false;
    CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    std::uint32_t cullingMask_ = 0xFFFFFFFFu;
    float depth_ = 0.0f;
    bool drawnWithCanvases_ = false;
    int canvasSortingOrder_ = 0;
    Engine::Rect rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> targetTexture_;
    std::shared_ptr<Shader> replacementShader_;
    std::string replacementTag_;
    std::vector<std::pair<int, std::function<void(Camera&)>>> postRender_;
    int nextCallbackId_ = 1;
    RenderScene* scene_ = nullptr;
};

}  // namespace Engine
