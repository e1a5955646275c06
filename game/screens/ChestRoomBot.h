#pragma once
// The bot's hands in the chest room: it opens the closed chests one by one while keys are
// left, then "explore" watches the key video to its end for three more keys while the room
// offers it, and every other mode leaves without the video, as a player who declines must.
// It taps what a player taps, through the input path; full-screen ads are the screens bot's.

#include <cstdint>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "game/framework/Autoplay.h"

namespace Engine {
class SceneObject;
}

namespace Tavi {

class UIChestRoom;

class ChestRoomBot : public Engine::Behaviour {
public:
    /// Frames between two taps, so that each chest's opening lands first.
    static constexpr std::uint64_t TAP_SPACING_FRAMES = 10;
    /// Seconds the offer of the key video may stay after the bot asked for it before the bot
    /// takes it that no video came and leaves.
    static constexpr double VIDEO_PATIENCE = 3.0;

    /// Joins every run played by a bot.
    static void RegisterBot();
    /// The button below `group` whose click calls `method` of the room, or null.
    static Engine::SceneObject* ButtonCalling(const Engine::SceneObject& group,
                                              const UIChestRoom& room, std::string_view method);

    Autoplay::Mode mode = Autoplay::Mode::Perfect;

    /// Chests and videos the bot asked for in this run.
    int ChestsTapped() const { return chestsTapped; }
    int VideosAsked() const { return videosAsked; }

    void LateUpdate() override;

private:
    void Drive(UIChestRoom& room);
    void OpenNextChest(UIChestRoom& room);
    void AnswerKeyOffer(UIChestRoom& room);
    bool Tap(const Engine::SceneObject* object);

    std::uint64_t lastTapFrame = 0;
    int chestsTapped = 0;
    int videosAsked = 0;
    /// The opens counted when the bot last asked for the video; one ask per empty key ring.
    int askedAtOpenCount = -1;
    double askedAt = 0.0;
};

}  // namespace Tavi
