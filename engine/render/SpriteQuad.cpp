/*
 * Builds a four-corner mesh from a sprite's local corners and texture coordinates, and hands the
 * same mesh back until the inputs differ.
 */
#include "engine/render/SpriteQuad.h"

#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"

namespace Engine {

SpriteQuad::SpriteQuad() : mesh_(std::make_shared<Mesh>()) {
    mesh_->MarkDynamic();
}

SpriteQuad::~SpriteQuad() = default;

Mesh& SpriteQuad::Update(const std::shared_ptr<Sprite>& spritePtr, const Color& color, bool flipX,
                         bool flipY) {
    // Sprites are compared by pointer; holding sprite_ keeps the old one alive, so a new sprite
    // cannot reuse its address. The pointer must not be null, as it is read below.
    if (built_ && sprite_ == spritePtr && color_ == color && flipX_ == flipX && flipY_ == flipY)
        return *mesh_;
    built_ = true;
    sprite_ = spritePtr;
    const Sprite& sprite = *spritePtr;
    color_ = color;
    flipX_ = flipX;
    flipY_ = flipY;
    Vector2 min = sprite.LocalMin(), max = sprite.LocalMax();
    // Mirrors about the pivot, not the quad's centre: -0.2..0.8 becomes -0.8..0.2. Swapping as
    // well as negating keeps min below max, so the winding stays the same; the swapped texture
    // coordinates below mirror the picture.
    if (flipX)
        std::swap(min.x, max.x), min.x = -min.x, max.x = -max.x;
    if (flipY)
        std::swap(min.y, max.y), min.y = -min.y, max.y = -max.y;
    Vector2 uvMin = sprite.UvMin(), uvMax = sprite.UvMax();
    if (flipX)
        std::swap(uvMin.x, uvMax.x);
    if (flipY)
        std::swap(uvMin.y, uvMax.y);
    // Bottom-left, top-left, top-right, bottom-right: clockwise seen from the front (-Z).
    const Vector3 vertices[] = {
        {min.x, min.y, 0}, {min.x, max.y, 0}, {max.x, max.y, 0}, {max.x, min.y, 0}};
    const Vector2 uv[] = {
        {uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
    const Vector3 normals[] = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, -1}};
    const Color colors[] = {color, color, color, color};
    const int triangles[] = {0, 1, 2, 0, 2, 3};
    mesh_->SetVertices(vertices);
    mesh_->SetUv(uv);
    mesh_->SetNormals(normals);
    mesh_->SetColors(colors);
    mesh_->SetTriangles(triangles);
    return *mesh_;
}

}  // namespace Engine
