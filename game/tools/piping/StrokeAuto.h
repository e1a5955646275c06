#pragma once
// The piping step. The designer draws a guide path on a cake surface and splits it into
// weighted sections, each expecting one colour or two twisted together. In play the pastry
// bag moves along the path by itself, but only while the player holds one or two colour
// buttons; the cream takes the colours held. Every piece records where it began and which
// colours were held, and the step is scored by sampling those records every 0.3 length
// units against the sections.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/decoration/DecorationStep.h"
#include "game/geometry/PolylinePosition.h"
#include "game/geometry/PolylineSectionDistribution.h"
#include "game/tools/piping/StrokeSection.h"

namespace Engine {
class Material;
class Transform;
}  // namespace Engine

namespace Tavi {

class Brush;
class Guideline;
class PastryBag;
class Path;
class Polyline;
class StrokeDisplay;

class StrokeAuto : public DecorationStep, public PolylineSectionDistribution {
public:
    static constexpr int MAX_HELD_COLORS = 2;
    /// Length units between two score samples.
    static constexpr float SCORE_SAMPLE = 0.3f;
    /// Up to this far from the start the first section's colours are expected.
    static constexpr float FIRST_SECTION_GRACE = 0.8f;
    static constexpr int HINT = 0;
    static constexpr int TWIST_HINT = 3;
    static const std::vector<Engine::Color> DEFAULT_OPTIONS;

    // Authored.
    Engine::Ref<Path> path;
    std::vector<StrokeSection> sections;
    std::vector<Engine::Color> options = DEFAULT_OPTIONS;
    Engine::Ref<Brush> brush;
    std::shared_ptr<Engine::Material> material;

    void Init(bool preview) override;
    void Begin() override;
    void DoFrame() override;
    float GetScore() override;
    bool IsOptionActive(int index) const override;
    int OptionCount() const override { return static_cast<int>(options.size()); }
    std::vector<Engine::Color> OptionColors() const override { return options; }
    /// The options some section asks for.
    std::vector<Engine::Color> DesignColors() const override;
    bool IsOptionCorrect(int index) const override;

    int SectionCount() const override { return static_cast<int>(sections.size()); }
    PolylineSectionByWeight& GetSection(int index) override;

    /// Colour button `index` pressed or released (the controller forwards its buttons).
    void OptionOn(int index);
    void OptionOff(int index);
    /// Continues a gesture still held from the previous step of the surface, if it was a
    /// piping step with as many options.
    bool CanKeepGoing();

    void StartOver();
    void CreateNewStroke();
    void SaveSectionData();
    /// The option indices expected at `position` along the path.
    const std::vector<int>& GetOptions(float position) const;
    /// The held options, ascending.
    std::vector<int> GetActiveOptions() const;
    void UpdateActiveColors();
    void Advance(float delta);
    void Finish();

    Engine::Transform* KeyParent() const;
    /// Two thirds along the path, in front of the guide line.
    std::optional<KeySpot> WhereKeyHides() const override;
    const Polyline& Poly() const;
    const PolylinePosition& CurrentPosition() const { return currentPosition; }
    const std::vector<Engine::Color>& ActiveColors() const { return activeColors; }
    StrokeDisplay* Stroke() const { return stroke.Get(); }
    Guideline* GuideLine() const { return guideline.Get(); }
    bool HasTwist() const { return hasTwist; }
    const std::vector<float>& UserSections() const { return userSections; }
    const std::vector<std::vector<int>>& UserOptions() const { return userOptions; }

    void Reflect(Engine::Reflector& r) override;

private:
    PastryBag* Bag() const;
    float SurfaceRadius() const;
    int HeldCount() const;
    std::vector<Engine::Color> ColorsOf(const std::vector<int>& indices) const;

    std::shared_ptr<Polyline> poly;
    std::vector<bool> active;
    std::vector<Engine::Color> activeColors;
    PolylinePosition currentPosition;
    Engine::Ref<Guideline> guideline;
    Engine::Ref<StrokeDisplay> stroke;
    bool hasTwist = false;
    std::vector<std::vector<int>> userOptions;
    std::vector<float> userSections;
};

}  // namespace Tavi
