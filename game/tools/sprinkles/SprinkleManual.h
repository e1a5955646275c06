#pragma once
// The step in which the player pours sprinkles freely from a bottle. The player picks a kind,
// puts a finger down off the buttons and drags: the bottle follows the finger's movement
// across the cake and strews along the track it draws. The step ends with the complete
// button, once the last pieces have landed. It is scored by how much track was poured of each
// kind against how much of each kind the design expects (the lengths of the guide sections
// that list it); where the pieces land does not count.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/decoration/DecorationStep.h"
#include "game/tools/sprinkles/SprinkleAnimation.h"
#include "game/tools/sprinkles/SprinklePath.h"

namespace Engine {
struct Touch;
}

namespace Tavi {

class Polyline;
class SprinkleCharacterPart;
class Sprinkles;

class SprinkleManual : public DecorationStep {
public:
    /// The track takes a new point only this far from its last one.
    static constexpr float MIN_TRACK_STEP = 0.05f;
    /// A drag across the whole screen width moves the bottle this far.
    static constexpr float SCREEN_WIDTH_UNITS = 4;
    /// Vertical drags move a little further than sideways ones.
    static constexpr float VERTICAL_STRETCH = 1.2f;
    /// The hint overlay that points at the first kind.
    static constexpr int HINT = 2;
    /// The pointer's probe aims at its own position lowered by this much.
    static constexpr float PROBE_DROP = 5;

    // Authored.
    std::vector<SprinklePath> paths;
    std::vector<Engine::Ref<Sprinkles>> options;
    bool physicsEnabled = false;

    void Init(bool preview) override;
    void Begin() override;
    void DoFrame() override;
    float GetScore() override { return score; }
    bool IsOptionActive(int index) const override { return index == iSelected; }
    int OptionCount() const override { return static_cast<int>(options.size()); }
    /// The first kind of the first section of the first path is the hint's answer.
    bool IsOptionCorrect(int index) const override;

    void OnOptionSelected(int index);
    /// The complete button: ignored while pieces are still falling.
    void Finish();
    /// max(0, S - E) / S, with S the expected length of every kind together and E the sum of
    /// each kind's distance between poured and expected length.
    static float Score(const std::vector<float>& answers, const std::vector<float>& solutions);

    const std::vector<SprinklePath>& Paths() const { return paths; }
    bool PhysicsEnabled() const { return physicsEnabled; }
    int ISelected() const { return iSelected; }
    Engine::Vector2 CurrentPosition() const { return currentPosition; }
    bool Pressed() const { return pressed; }
    bool Touched() const { return touched; }
    const Polyline& Track() const { return *poly; }
    /// Poured track length per option.
    const std::vector<float>& Answers() const { return answers; }
    /// Expected track length per option.
    const std::vector<float>& Solutions() const { return solutions; }
    SprinkleAnimation AnimationType() const { return animationType; }
    /// Some set strewed less than a second ago.
    bool AnyFalling() const;

    void Reflect(Engine::Reflector& r) override;

private:
    bool ValidOption(int index) const { return index >= 0 && index < OptionCount(); }
    Sprinkles* Selected() const;
    void BeginStepOnEverySet();
    void ShowHead(Sprinkles& set);
    static SprinkleCharacterPart* Part(Engine::SceneObject* object);
    void Lift();
    void Touch(const Engine::Touch& touch);
    void Drag(const Engine::Touch& touch);
    /// The ring shows over the cake and hides over the table.
    void ProbePointer();
    void Pour();
    static std::shared_ptr<Polyline> MakeTrack();

    int iSelected = 0;
    Engine::Vector2 currentPosition{0, 0};
    Engine::Vector2 touchPos{0, 0};
    bool pressed = false;
    bool touched = false;
    std::shared_ptr<Polyline> poly = MakeTrack();
    std::vector<float> answers;
    std::vector<float> solutions;
    float score = 0;
    SprinkleAnimation animationType = SprinkleAnimation::Simulate;
};

}  // namespace Tavi
