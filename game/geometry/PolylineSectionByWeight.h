#pragma once
// A section that takes a share of a polyline in proportion to its authored weight; steps
// derive their own sections from it and Polyline::Distribute fills in where each lies.

#include "game/geometry/PolylinePosition.h"

namespace Engine {
class Reflector;
}

namespace Tavi {

class PolylineSectionByWeight {
public:
    virtual ~PolylineSectionByWeight() = default;

    float Weight() const { return weight; }
    const PolylinePosition& Start() const { return start_; }
    void SetStart(const PolylinePosition& start) { start_ = start; }
    const PolylinePosition& Finish() const { return finish_; }
    void SetFinish(const PolylinePosition& finish) { finish_ = finish; }
    float Length() const { return length_; }
    void SetLength(float length) { length_ = length; }
    void Init(const PolylinePosition& start, const PolylinePosition& finish, float length);

    /// Sections are authored records inside a step; subtypes add their own fields.
    virtual void Reflect(Engine::Reflector& r);

    /// Authored share of the polyline, relative to the other sections.
    float weight = 1;

private:
    PolylinePosition start_;
    PolylinePosition finish_;
    float length_ = 0;
};

}  // namespace Tavi
