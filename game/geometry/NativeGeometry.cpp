/*
 * Looks up three functions in a shared library and turns their raw buffers into vectors. The
 * functions are used all or none: if one is missing, no call reaches the library. Flattening takes
 * two calls in a row, one that computes the polyline and returns its size and one that copies it
 * out. The spacing has to be set before that pair.
 */
#include "game/geometry/NativeGeometry.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"

namespace Tavi {

NativeGeometry& NativeGeometry::Instance() {
    // Built on the first call, so the library is not opened until something needs it.
    static NativeGeometry instance;
    return instance;
}

NativeGeometry::NativeGeometry()
    : library_(Engine::SharedLibrary::OpenByName(kLibraryName, loadError_)) {
    setSpacing_ = library_.Find<decltype(setSpacing_)>("setSpacing");
    makePolyline_ = library_.Find<decltype(makePolyline_)>("makePolyline");
    getPolyline_ = library_.Find<decltype(getPolyline_)>("getPolyline");
    // Only for a library that opened but is incomplete; if opening failed, the reason already
    // stored is kept.
    if (library_.IsOpen() && !IsLoaded()) {
        loadError_ = library_.Path() + " lacks an entry point";
    }
    if (!IsLoaded()) {
        // Guide paths come out empty; steps then have nothing to walk but keep running.
        Engine::Log::Warning(std::string("Native library ") + kLibraryName +
                             " could not be loaded: " + loadError_);
    }
}

bool NativeGeometry::IsLoaded() const {
    return setSpacing_ && makePolyline_ && getPolyline_;
}

void NativeGeometry::SetSpacing(double spacing) const {
    if (IsLoaded()) {
        setSpacing_(spacing);
    }
}

std::vector<Engine::Vector2> NativeGeometry::MakePolyline(std::span<const Vector2d> points,
                                                          std::span<const std::uint32_t> commands,
                                                          float x, float y, float angle, float sx,
                                                          float sy) const {
    if (!IsLoaded()) {
        return {};
    }
    // The count is passed as an int and covers both lists, so it is held to the shorter list and
    // to INT_MAX.
    const auto count = static_cast<int>(
        std::min({points.size(), commands.size(), static_cast<std::size_t>(INT_MAX)}));
    // The cast requires Vector2d to be exactly two adjacent doubles, x then y; another field would
    // shift every point after the first.
    const int n = makePolyline_(reinterpret_cast<const double*>(points.data()), commands.data(),
                                count, x, y, angle, sx, sy);
    if (n <= 0) {
        return {};
    }
    // getPolyline is given no size, so the buffer must match the count just returned, at two
    // floats per point: n = 3 needs 6.
    std::vector<float> buffer(2 * static_cast<std::size_t>(n));
    getPolyline_(buffer.data());
    std::vector<Engine::Vector2> result(static_cast<std::size_t>(n));
    for (std::size_t i = 0; i < result.size(); ++i) {
        result[i] = {buffer[2 * i], buffer[2 * i + 1]};
    }
    return result;
}

}  // namespace Tavi
