#pragma once
// The game's side of the native geometry library: opened by name on first use and kept
// open for the run. Main thread only, like the library itself.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/SharedLibrary.h"
#include "game/geometry/Vector2d.h"
#include "native/geometry/GeometryApi.h"

namespace Tavi {

class NativeGeometry {
public:
    static constexpr const char* kLibraryName = "geometry";

    static NativeGeometry& Instance();

    /// False when the library or one of its entry points is missing; every call is then
    /// a no-op and polylines come back empty.
    bool IsLoaded() const;
    const std::string& LoadError() const { return loadError_; }
    /// The file the library was opened from; empty when it is not loaded.
    const std::string& LibraryPath() const { return library_.Path(); }

    void SetSpacing(double spacing) const;
    /// Flattens the outline (points and commands paired up to the shorter of the two),
    /// scaled by (sx, sy), turned by `angle` radians and moved by (x, y).
    std::vector<Engine::Vector2> MakePolyline(std::span<const Vector2d> points,
                                              std::span<const std::uint32_t> commands, float x,
                                              float y, float angle, float sx, float sy) const;

private:
    NativeGeometry();

    std::string loadError_;  // before library_, which fills it while it opens
    Engine::SharedLibrary library_;
    decltype(&::setSpacing) setSpacing_ = nullptr;
    decltype(&::makePolyline) makePolyline_ = nullptr;
    decltype(&::getPolyline) getPolyline_ = nullptr;
};

}  // namespace Tavi
