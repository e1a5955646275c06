/*
 * Keeps a list of points with its running length and moves cursors along it by distance. A cursor
 * holds the point index its segment starts from, the distance into that segment, the distance from
 * the start and the place itself; Advance keeps these in step. Distribute uses it to cut the line
 * into consecutive sections. Points go in through AddPoint, which keeps the length up to date.
 */
#include "game/geometry/Polyline.h"

#include <algorithm>
#include <cmath>

#include "game/geometry/Path.h"

namespace Tavi {

namespace {
// A negative or undefined weight among positive ones takes no share rather than a
// negative one, which would give its section a negative length.
float UsableWeight(float weight) {
    return std::isfinite(weight) && weight > 0 ? weight : 0.0f;
}
}  // namespace

Polyline::Polyline(const std::vector<Engine::Vector2>& points) {
    points_.reserve(points.size());
    for (const Engine::Vector2& point : points) {
        AddPoint(point);
    }
}

Polyline::Polyline(Engine::Ref<Path> path, const Engine::Transform& transformation) {
    // A null path leaves an empty polyline of length 0.
    if (path) {
        *this = Polyline(path->GeneratePolyline(transformation));
    }
}

Engine::Vector2 Polyline::FirstPoint() const {
    return points_.empty() ? Engine::Vector2{0, 0} : points_.front();
}

Engine::Vector2 Polyline::LastPoint() const {
    return points_.empty() ? Engine::Vector2{0, 0} : points_.back();
}

PolylinePosition Polyline::StartPosition() const {
    return {.seg = 0, .segLength = 0, .length = 0, .pos = FirstPoint()};
}

PolylinePosition Polyline::LastPosition() const {
    // Raising the size to at least 1 before subtracting keeps an empty list at index 0 instead of
    // wrapping round.
    const auto last = static_cast<std::int32_t>(std::max<std::size_t>(points_.size(), 1) - 1);
    return {.seg = last, .segLength = 0, .length = length_, .pos = LastPoint()};
}

void Polyline::AddPoint(Engine::Vector2 point) {
    points_.push_back(point);
    if (points_.size() >= 2) {
        length_ += Engine::Vectors::Distance(points_[points_.size() - 2], point);
    }
}

void Polyline::Clear() {
    points_.clear();
    length_ = 0;
}

// With the points (0,0), (3,0), (3,4), advancing 5 from the start uses up the first segment's 3
// and goes 2 into the second: seg 1, segLength 2, length 5, pos (3,2). An undefined delta leaves
// the cursor where it is.
PolylinePosition Polyline::Advance(float delta, PolylinePosition position) const {
    if (points_.empty() || std::isnan(delta)) {
        return points_.empty() ? StartPosition() : position;
    }
    // Reaching or passing the end gives the exact last point, so no rounding is left in the final
    // position.
    if (position.length + delta >= length_) {
        return LastPosition();
    }
    const auto last = static_cast<std::int32_t>(points_.size() - 1);
    position.length += delta;
    // A cursor taken from another polyline must not index outside this one.
    position.seg = std::clamp(position.seg, 0, last);
    while (position.seg < last && delta > 0) {
        const Engine::Vector2 along = points_[position.seg + 1] - points_[position.seg];
        const float segment = glm::length(along);
        const float remaining = segment - position.segLength;
        // Landing exactly on a segment's end stays in that segment. Repeated points form a segment
        // of length 0, which any remaining distance steps over.
        if (delta > remaining) {
            ++position.seg;
            position.pos = points_[position.seg];
            delta -= remaining;
            position.segLength = 0;
            continue;
        }
        // From the previous pos, so the cursor accumulates along the segment.
        position.pos += segment > 0 ? along / segment * delta : Engine::Vector2{0, 0};
        position.segLength += delta;
        break;
    }
    return position;
}

void Polyline::Distribute(PolylineSectionDistribution& distribution) const {
    const int count = distribution.SectionCount();
    if (count <= 0) {
        return;
    }
    float total = 0;
    float usableTotal = 0;
    for (int i = 0; i < count; ++i) {
        const float weight = distribution.GetSection(i).Weight();
        total += weight;
        usableTotal += UsableWeight(weight);
    }
    // Weights that add up to nothing give equal shares: four zero weights on a length of 8 make
    // sections of 2.
    const bool byWeight = total > 0;
    PolylinePosition cursor = StartPosition();
    for (int i = 0; i < count; ++i) {
        PolylineSectionByWeight& section = distribution.GetSection(i);
        // The divisor is the sum of the usable weights only, so the shares still add up to 1:
        // weights -1, 1 and 3 on a length of 8 give 0, 2 and 6.
        const float share = byWeight ? UsableWeight(section.Weight()) / usableTotal
                                     : 1.0f / static_cast<float>(count);
        const float length = share * length_;
        const PolylinePosition next = Advance(length, cursor);
        section.Init(cursor, next, length);
        // Each section starts at the very cursor where the one before it ended, so there are no
        // gaps or overlaps.
        cursor = next;
    }
}

}  // namespace Tavi
