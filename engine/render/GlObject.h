#pragma once
// Owner of one GL object name; deletes it with the matching glDelete* call.

#include <cstdint>

namespace Engine {

enum class GlKind { Buffer, Texture, Framebuffer, Renderbuffer, Program, Shader, VertexArray };

class GlObject {
public:
    GlObject() = default;
    GlObject(GlKind kind, std::uint32_t id) : kind_(kind), id_(id) {}
    ~GlObject() { Reset(); }
    GlObject(GlObject&& other) noexcept : kind_(other.kind_), id_(other.id_) { other.id_ = 0; }
    GlObject& operator=(GlObject&& other) noexcept;
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    /// A fresh object of the kind (glGen*/glCreate*).
    static GlObject Create(GlKind kind);

    std::uint32_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void Reset();

private:
    GlKind kind_ = GlKind::Buffer;
    std::uint32_t id_ = 0;
};

}  // namespace Engine
