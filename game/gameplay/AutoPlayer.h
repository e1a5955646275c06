#pragma once
// A bot that plays the decoration steps through the real input path: it presses and releases
// the on-screen buttons and drags on the cake with injected touches, as a player's fingers
// would. "perfect" holds the colours the section under the cursor expects and changes them at
// the section boundaries, paints the whole fill shape and pours each expected sprinkle kind
// along its sections; "random" holds random buttons for random spells, paints or pours part
// of the design in a random choice. After a win the result
// screen's bot moves on; without a result screen this bot reloads the level itself, and ends
// the run after the number of levels asked for. While a popup is up it keeps its fingers off:
// answering popups is the screens bot's.

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/framework/Autoplay.h"
#include "game/gameplay/PourBot.h"

namespace Engine {
class Transform;
}

namespace Tavi {

class FillManual;
class Gameplay;
class SprinkleAuto;
class SprinkleManual;
class StrokeAuto;

class AutoPlayer : public Engine::Behaviour {
public:
    /// Touch ids of the bot's fingers: one per option button.
    static constexpr int FINGER_BASE = 100;
    static constexpr int TAP_FINGER = 99;
    /// The finger that pours sprinkles from the bottle.
    static constexpr int POUR_FINGER = 96;
    /// The finger held on the screen while a cake box's lid is piped.
    static constexpr int LID_FINGER = 97;
    /// Frames between two taps on the box's upgrade panel.
    static constexpr std::uint64_t TAP_SPACING_FRAMES = 10;
    /// Seconds the bot waits for its tap to start the level before it taps again (or, without
    /// a home screen, presses a colour button instead, which starts it too).
    static constexpr float START_TAP_WAIT = 1.0f;
    /// Work-plane units between the rows of the bot's sweep over a fill shape, and between
    /// its stops along a row; how fast its finger moves, in units per second.
    static constexpr float FILL_ROW = 0.25f;
    static constexpr float FILL_STOP = 0.05f;
    static constexpr float FILL_FINGER_SPEED = 4.0f;
    /// Seconds a won level waits for its result screen before the bot moves on by itself.
    static constexpr float RESULT_PATIENCE = 3.0f;

    /// Joins every run played by a bot.
    static void RegisterBot();

    /// "random" plays badly; the other modes play every step right.
    Autoplay::Mode mode = Autoplay::Mode::Perfect;
    /// Won levels after which the run ends; 0 plays on.
    int levels = 0;

    /// Option buttons the bot's fingers are holding.
    const std::set<int>& Held() const { return held; }
    /// What the bot would hold now on a piping step (also used by tests).
    std::vector<int> PerfectChoice(const StrokeAuto& step) const;
    /// The brush positions the bot visits on a fill step, row by row inside the shape.
    static std::vector<Engine::Vector2> FillSweep(const FillManual& step);
    /// Every kind expected where the pouring head will be.
    std::vector<int> PerfectChoice(const SprinkleAuto& step) const;

protected:
    void LateUpdate() override;

private:
    void Drive(Gameplay& gameplay);
    /// True while the level is being started.
    bool StartPlay(Gameplay& gameplay);
    void PlayStroke(Gameplay& gameplay, const StrokeAuto& step);
    void PlayFill(Gameplay& gameplay, FillManual& step);
    /// Moves the painting finger on by `delta` of the work plane; false off the screen.
    bool MoveFillFinger(Gameplay& gameplay, const FillManual& step, Engine::Vector2 delta);
    /// Walks the sweep on by this frame's share of the finger's speed.
    Engine::Vector2 AdvanceSweep(const FillManual& step);
    void TapButton(const Engine::Transform& button);
    void PlaySprinkles(Gameplay& gameplay, const SprinkleAuto& step);
    std::vector<int> RandomChoice(const StrokeAuto& step);
    /// One or two kinds picked at random, or none, changed every quarter to whole second.
    std::vector<int> RandomChoice(int optionCount);
    void Hold(Gameplay& gameplay, const std::vector<int>& wanted);
    void Press(Gameplay& gameplay, int option);
    void Lift(int option);
    void LiftAll();
    void AfterWin(Gameplay& gameplay);
    /// Pipes the cake box's lid, then answers the upgrade offer.
    void PlayBox(Gameplay& gameplay);
    void AnswerUpgradeOffer(Gameplay& gameplay);
    void HoldLid(bool down);
    bool Tap(const Engine::Transform* target);
    static bool ResultShown();
    static bool HomeShown();
    static bool PopupShown();

    std::set<int> held;
    /// The stroke step the held fingers were last checked against.
    Engine::Ref<const StrokeAuto> strokeSeen;
    // The fill step being painted, where its sweep is and where the finger rests on the cake.
    struct FillPlay {
        Engine::Ref<FillManual> step;
        std::vector<Engine::Vector2> sweep;
        std::size_t next = 0;
        std::size_t end = 0;
        int colour = -1;
        bool down = false;
        bool done = false;
        int wait = 0;
        Engine::Vector2 finger{0};
        /// Where the brush is meant to be along the sweep.
        Engine::Vector2 along{0};
        Engine::Vector2 screen{0};
    } fill;
    PourBot pourBot;
    /// The option group the held fingers pressed; buttons of another group were never held.
    int heldGroup = -1;
    std::vector<int> liftNextFrame;
    std::vector<int> pressNextFrame;
    std::optional<std::vector<int>> randomWanted;
    float randomTimer = 0.0f;
    Engine::Ref<Gameplay> startTap;
    double startTapTime = 0.0;
    Engine::Ref<Gameplay> wonLevel;
    double winTime = 0.0;
    bool movedOn = false;
    bool resultSeen = false;
    bool finished = false;
    bool lidHeld = false;
    bool upgradeAsked = false;
    std::uint64_t lastTapFrame = 0;
};

}  // namespace Tavi
