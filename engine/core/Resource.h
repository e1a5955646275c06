#pragma once
// Base of shared content loaded by path below assets/: textures, meshes, clips, templates.

#include <string>

namespace Engine {

class Resource {
public:
    virtual ~Resource() = default;
    /// Resource path it was loaded from ("Sprites/coin"); empty for run-time content.
    const std::string& ResourcePath() const { return resourcePath_; }
    void SetResourcePath(std::string path) { resourcePath_ = std::move(path); }

private:
    std::string resourcePath_;
};

}  // namespace Engine
