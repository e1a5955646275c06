#pragma once
// The automatic sprinkle step. The designer draws a guide on a cake surface and cuts it into
// weighted sections, each expecting one kind of sprinkles or several together. In play the
// pouring position travels along the guide by itself, but only while the player holds at
// least one kind's button, and every held kind strews behind it. The step ends at the end of
// the guide; it is scored every 0.3 length units by the kinds held against those expected.

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/decoration/DecorationStep.h"
#include "game/geometry/PolylinePosition.h"
#include "game/tools/sprinkles/SprinkleAnimation.h"
#include "game/tools/sprinkles/SprinklePath.h"

namespace Tavi {

class Guideline;
class Polyline;
class Sprinkles;

class SprinkleAuto : public DecorationStep {
public:
    /// Length units between two score samples.
    static constexpr float SCORE_SAMPLE = 0.3f;
    /// Up to this far from the start the first section's kinds are expected.
    static constexpr float FIRST_SECTION_GRACE = 0.8f;
    /// The first held kind waits this long before the pouring starts.
    static constexpr float WIND_UP = 0.3f;
    /// Kinds still held from the step before resume after this long.
    static constexpr float KEEP_GOING_DELAY = 0.5f;
    /// The end is announced again after this long, hiding what is already hidden.
    static constexpr float FINISH_AGAIN = 1;

    // Authored.
    SprinklePath path;
    std::vector<Engine::Ref<Sprinkles>> options;
    bool physicsEnabled = false;

    void Init(bool preview) override;
    void Begin() override;
    void DoFrame() override;
    float GetScore() override;
    bool IsOptionActive(int index) const override;
    int OptionCount() const override { return static_cast<int>(options.size()); }
    /// The first kind of the first section is the hint's answer.
    bool IsOptionCorrect(int index) const override;

    void OptionOn(int index);
    void OptionOff(int index);
    /// Takes over the kinds still held in the automatic sprinkle step just before, when it
    /// offered as many; false when there was nothing to take over.
    bool CheckKeepGoing();
    /// The kinds expected at `position` along the guide.
    const std::vector<int>& GetOptions(float position) const;
    /// The held options, ascending.
    std::vector<int> GetActiveOptions() const;
    void SaveSectionData();
    void Finish();

    bool PhysicsEnabled() const { return physicsEnabled; }
    const Polyline& Poly() const;
    const PolylinePosition& CurrentPosition() const { return currentPosition; }
    int ActiveCount() const { return activeCount; }
    bool HasTwist() const { return hasTwist; }
    SprinkleAnimation AnimationType() const { return animationType; }
    Guideline* GuideLine() const { return guideline.Get(); }
    const std::vector<float>& UserSections() const { return userSections; }
    const std::vector<std::vector<int>>& UserOptions() const { return userOptions; }
    /// The set of option `index` when it is released but its head still shows.
    Sprinkles* Inactive(int index) const;

    void OnDestroy() override;
    void Reflect(Engine::Reflector& r) override;

private:
    bool ValidOption(int index) const { return index >= 0 && index < OptionCount(); }
    float SurfaceRadius() const;
    void BeginStepOnEverySet();
    /// Finished once no set has pieces still falling.
    void SettleFinish();

    std::vector<Engine::Ref<Sprinkles>> active;
    std::vector<Engine::Ref<Sprinkles>> inactive;
    int activeCount = 0;
    /// The end of the guide was reached.
    bool ended = false;
    bool hasTwist = false;
    Engine::Ref<Guideline> guideline;
    PolylinePosition currentPosition;
    SprinkleAnimation animationType = SprinkleAnimation::Simulate;
    std::vector<std::vector<int>> userOptions;
    std::vector<float> userSections;
    Engine::Tween keepGoingTimer;
    Engine::Tween finishTimer;
};

}  // namespace Tavi
