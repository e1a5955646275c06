/*
 * Creates and deletes GL objects by kind, with id 0 standing for "owns nothing". A move hands the
 * name over and zeroes the source, so one owner deletes it. Creation and deletion both call GL and
 * need the context current.
 */
#include "engine/render/GlObject.h"

#include <GLES3/gl3.h>

namespace Engine {

GlObject& GlObject::operator=(GlObject&& other) noexcept {
    if (this != &other) {
        // The name held so far is deleted first, with its old kind, before both fields are
        // overwritten.
        Reset();
        kind_ = other.kind_;
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

// For GlKind::Shader the result is empty, with id 0; a shader name has to come in through the
// constructor.
GlObject GlObject::Create(GlKind kind) {
    GLuint id = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &id);
            break;
        case GlKind::Texture:
            glGenTextures(1, &id);
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &id);
            break;
        case GlKind::Renderbuffer:
            glGenRenderbuffers(1, &id);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &id);
            break;
        case GlKind::Program:
            id = glCreateProgram();
            break;
        case GlKind::Shader:
            break;  // needs a stage: see Shader
    }
    return GlObject(kind, id);
}

// Clearing the id at the end makes a second call, or the destructor after it, do nothing.
void GlObject::Reset() {
    if (id_ == 0)
        return;
    GLuint id = id_;
    switch (kind_) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &id);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &id);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &id);
            break;
        case GlKind::Renderbuffer:
            glDeleteRenderbuffers(1, &id);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &id);
            break;
        case GlKind::Program:
            glDeleteProgram(id);
            break;
        case GlKind::Shader:
            glDeleteShader(id);
            break;
    }
    id_ = 0;
}

}  // namespace Engine
