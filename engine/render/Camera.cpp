/*
 * Implements the camera's projection, its conversions between world, viewport and screen points,
 * and its registration with the world's RenderScene. Both matrices are computed on each call from
 * the transform and fields, so no cached value needs refreshing after a setter. The target size
 * and rect give the pixel rect, which gives the aspect unless one is set, and the aspect shapes
 * the projection. OnEnable puts the camera into the scene's list that Main searches; OnDisable or
 * the destructor takes it out.
 */
#include "engine/render/Camera.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderScene.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

namespace Engine {

Camera::Camera() = default;

// OnDisable clears scene_, so this removes only a camera that is still registered.
Camera::~Camera() {
    if (scene_)
        scene_->Remove(scene_->cameras, this);
}

Camera* Camera::Main() {
    World* world = World::CurrentOrNull();
    if (!world)
        return nullptr;
    Camera* best = nullptr;
    for (Camera* camera : RenderScene::Of(*world).cameras) {
        // The strict comparison lets the earlier camera in the list win when depths are equal.
        if (!camera->TargetTexture() && !camera->DrawnWithCanvases() &&
            (!best || camera->Depth() < best->Depth()))
            best = camera;
    }
    return best;
}

float Camera::Aspect() const {
    if (aspectSet_)
        return aspect_;
    const Engine::Rect pixels = PixelRect();
    return pixels.height > 0 ? pixels.width / pixels.height : 1.0f;
}

// A zero or negative aspect is stored as 1, and it still counts as set until ResetAspect.
void Camera::SetAspect(float aspect) {
    aspect_ = aspect > 0 ? aspect : 1.0f;
    aspectSet_ = true;
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> texture) {
    targetTexture_ = std::move(texture);
}

void Camera::SetReplacementShader(std::shared_ptr<Shader> shader, std::string tag) {
    replacementShader_ = std::move(shader);
    replacementTag_ = std::move(tag);
}

void Camera::ResetReplacementShader() {
    replacementShader_.reset();
    replacementTag_.clear();
}

void Camera::Render() {
    RenderSystem::RenderCamera(*this);
}

// Ids count up and are not reused on removal, so a stale id cannot remove a later callback.
int Camera::AddPostRenderCallback(std::function<void(Camera&)> callback) {
    const int id = nextCallbackId_++;
    postRender_.emplace_back(id, std::move(callback));
    return id;
}

void Camera::RemovePostRenderCallback(int id) {
    std::erase_if(postRender_, [id](const auto& entry) { return entry.first == id; });
}

void Camera::NotifyPostRender() {
    // Because the copy is walked, a callback added during the loop waits for the next render, and
    // one removed during it still runs this time.
    const auto callbacks = postRender_;  // a callback may remove itself
    for (const auto& [id, callback] : callbacks)
        callback(*this);
}

Vector2 Camera::TargetSize() const {
    if (targetTexture_)
        return {targetTexture_->Width(), targetTexture_->Height()};
    return {Screen::Width(), Screen::Height()};
}

// Clamps the edges rather than the size, so a rect partly off the target keeps only its visible
// part: x -0.25 and width 0.5 on 800 pixels gives 0 to 200.
Engine::Rect Camera::PixelRect() const {
    const Vector2 size = TargetSize();
    const float x0 = Mathf::Clamp01(rect_.x), y0 = Mathf::Clamp01(rect_.y);
    const float x1 = Mathf::Clamp01(rect_.x + rect_.width);
    const float y1 = Mathf::Clamp01(rect_.y + rect_.height);
    return {x0 * size.x, y0 * size.y, (x1 - x0) * size.x, (y1 - y0) * size.y};
}

int Camera::PixelWidth() const {
    return static_cast<int>(PixelRect().width + 0.5f);
}

int Camera::PixelHeight() const {
    return static_cast<int>(PixelRect().height + 0.5f);
}

// The Z flip turns the transform's +Z forward into the -Z that GL views look along. The object's
// scale is left out, so it cannot distort the view.
Matrix4x4 Camera::CameraToWorldMatrix() const {
    const Transform& t = GetTransform();
    return TRS(t.Position(), t.Rotation(), Vector3(1)) *
           glm::scale(Matrix4x4(1), Vector3(1, 1, -1));
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    return glm::inverse(CameraToWorldMatrix());
}

float Camera::EffectiveFieldOfView() const {
    const float aspect = Aspect();
    if (fitWidthBelowAspect_ <= 0.0f || aspect >= fitWidthBelowAspect_)
        return fieldOfView_;
    // Width grows with the tangent, not the angle, so the fit scales the tangent. With 60 degrees,
    // a fit of 1.6 and an aspect of 0.8, the tangent doubles from 0.577 to 1.155, giving about 98
    // degrees.
    const float halfTan = std::tan(glm::radians(fieldOfView_) * 0.5f);
    return glm::degrees(2.0f * std::atan(halfTan * fitWidthBelowAspect_ / aspect));
}

float Camera::EffectiveOrthographicSize() const {
    const float aspect = Aspect();
    if (fitWidthBelowAspect_ <= 0.0f || aspect >= fitWidthBelowAspect_)
        return orthographicSize_;
    // Keeps the half width constant: size 5 with a fit of 1.6 at aspect 0.8 gives 10, and 10 * 0.8
    // equals 5 * 1.6.
    return orthographicSize_ * fitWidthBelowAspect_ / aspect;
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (orthographic_) {
        const float h = EffectiveOrthographicSize();
        return glm::ortho(-h * aspect, h * aspect, -h, h, nearClip_, farClip_);
    }
    return glm::perspective(glm::radians(EffectiveFieldOfView()), aspect, nearClip_, farClip_);
}

// The z comes from view space, before the divide, so it is a distance in world units. In
// perspective a point behind the camera has negative z and mirrored x and y, so check z before
// using them.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1);
    const Vector4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

// Unprojects the point on the near and far planes and walks the line between them, which serves
// perspective and orthographic views alike.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Matrix4x4 inverseProjection = glm::inverse(ProjectionMatrix());
    const float x = viewport.x * 2 - 1, y = viewport.y * 2 - 1;
    Vector4 nearPoint = inverseProjection * Vector4(x, y, -1, 1);
    Vector4 farPoint = inverseProjection * Vector4(x, y, 1, 1);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // Along the line through both, find where the distance in front equals viewport.z.
    const float span = nearPoint.z - farPoint.z;
    // View z is minus the distance. With planes at 1 and 11 and a wanted distance of 6, t is (6 -
    // 1) / 10 = 0.5, which lands on view z -6. Distances beyond the planes extrapolate.
    const float t = std::abs(span) > 1e-12f ? (viewport.z + nearPoint.z) / span : 0.0f;
    const Vector4 view = nearPoint + (farPoint - nearPoint) * t;
    return Vector3(CameraToWorldMatrix() * Vector4(Vector3(view), 1));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Engine::Rect pixels = PixelRect();
    // An empty rect divides by 1 instead of zero.
    const float w = pixels.width > 0 ? pixels.width : 1.0f;
    const float h = pixels.height > 0 ? pixels.height : 1.0f;
    return {(screen.x - pixels.x) / w, (screen.y - pixels.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Engine::Rect pixels = PixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height,
            viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// Takes the direction from a second point one unit deeper, so it does not depend on the far plane;
// orthographic rays come out parallel.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClip_});
    const Vector3 further = ViewportToWorldPoint({viewport.x, viewport.y, nearClip_ + 1.0f});
    return {origin, Vectors::Normalized(further - origin)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

// The aspect override, replacement shader and post-render callbacks are not passed to the
// Reflector.
void Camera::Reflect(Reflector& r) {
    r.Field("clearFlags", clearFlags_);
    r.Field("backgroundColor", backgroundColor_);
    r.Field("cullingMask", cullingMask_);
    r.Field("orthographic", orthographic_);
    r.Field("orthographicSize", orthographicSize_);
    r.Field("fieldOfView", fieldOfView_);
    r.Field("fitWidthBelowAspect", fitWidthBelowAspect_);
    r.Field("nearClipPlane", nearClip_);
    r.Field("farClipPlane", farClip_);
    r.Field("depth", depth_);
    r.Field("drawnWithCanvases", drawnWithCanvases_);
    r.Field("canvasSortingOrder", canvasSortingOrder_);
    r.Field("rect", rect_);
    r.Field("targetTexture", targetTexture_);
}

// The scene is remembered so that removal later uses the same list the camera was added to.
void Camera::OnEnable() {
    scene_ = &RenderScene::Of(GetSceneObject().GetWorld());
    scene_->Add(scene_->cameras, this);
}

void Camera::OnDisable() {
    if (scene_)
        scene_->Remove(scene_->cameras, this);
    scene_ = nullptr;
}

}  // namespace Engine
