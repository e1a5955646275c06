// Feeds arbitrary outlines, spacings and placements to the native geometry library. The
// library must return a bounded, finite polyline and write no more than it reports.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "native/geometry/GeometryApi.h"

namespace {

constexpr int kMaxPoints = 1 << 20;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = std::min(sizeof(T), size_ - offset_);
        std::memcpy(&value, data_ + offset_, n);
        offset_ += n;
        return value;
    }
    bool Empty() const { return offset_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
};

void Check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader reader(data, size);
    const auto spacing = reader.Take<double>();
    const auto x = reader.Take<float>();
    const auto y = reader.Take<float>();
    const auto angle = reader.Take<float>();
    const auto sx = reader.Take<float>();
    const auto sy = reader.Take<float>();
    std::vector<double> points;
    std::vector<std::uint32_t> commands;
    while (!reader.Empty()) {
        // Mostly the six known codes, now and then an unknown one.
        const auto code = reader.Take<std::uint8_t>();
        commands.push_back(code < 224 ? code % 6 : code);
        points.push_back(reader.Take<double>());
        points.push_back(reader.Take<double>());
    }
    setSpacing(spacing);
    const int n = makePolyline(points.data(), commands.data(), static_cast<int>(commands.size()), x,
                               y, angle, sx, sy);
    Check(n >= 0 && n <= kMaxPoints);
    // A spare pair beyond the reported count must stay untouched.
    std::vector<float> out(2 * static_cast<std::size_t>(n) + 2, 12345.0f);
    getPolyline(out.data());
    for (int i = 0; i < 2 * n; ++i) {
        Check(std::isfinite(out[i]));
    }
    Check(out[2 * n] == 12345.0f && out[2 * n + 1] == 12345.0f);
    return 0;
}
