#pragma once
// The chest room, opened by three keys. Each key opens one chest of the row: 10 to 50 coins,
// except the one chest that holds the room's best prize (a character or a larger amount,
// announced at the top), which only comes after a rewarded video has brought three more
// keys. After nine chests only the way out is left. The profile's keys are spent here.

#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tween/Sequence.h"
#include "game/economy/CharacterSkin.h"
#include "game/economy/RewardItem.h"
#include "game/framework/SceneBase.h"

namespace Engine {
class Image;
class ParticleSystem;
class SceneObject;
class Text;
}  // namespace Engine

namespace Tavi {

class ChestItemView;

class UIChestRoom : public Scene {
public:
    static constexpr int ROOM_KEYS = 3;
    /// Chests a visit may open: three keys, then two videos of three more.
    static constexpr int MAX_OPENS = 9;
    static constexpr int BEST_COINS = 200;
    static constexpr int SMALL_BEST_COINS = 150;
    static constexpr int CHEST_COIN_STEP = 10;
    static constexpr const char* KEY_PLACE = "get_key";
    /// Never the best prize at level 10.
    static constexpr const char* EXCLUDED_SKIN = "Glitter";
    static constexpr float ANNOUNCE_SECONDS = 0.5f;

    struct BestPrize {
        RewardItem item;
        std::optional<CharacterSkin> skin;
    };
    /// The best prize of a visit at profile level `level` (the next level to play), where `s`
    /// is the random unowned skin the profile drew (none when every skin is owned).
    static BestPrize ChooseBestPrize(int level, const std::optional<CharacterSkin>& s);
    /// Whether the `n`th chest opened in a visit (from 1) holds the best prize.
    static bool IsBestChest(int n, bool special1ads, int openCountToSpecial1,
                            int openCountToSpecial2);

    // Authored.
    std::vector<Engine::Ref<ChestItemView>> chestArray;
    std::vector<Engine::Ref<Engine::SceneObject>> keyArray;
    Engine::Ref<Engine::SceneObject> keyGroup;
    Engine::Ref<Engine::SceneObject> watchAdsGroup;
    Engine::Ref<Engine::SceneObject> closeGroup;
    Engine::Ref<Engine::SceneObject> bestCoin;
    Engine::Ref<Engine::Text> cointext;
    Engine::Ref<Engine::Image> bestSkin;
    Engine::Ref<Engine::ParticleSystem> confetti;

    // The visit.
    int keyAmount = ROOM_KEYS;
    int openCount = 0;
    bool special1ads = false;
    int openCountToSpecial1 = 3;
    int openCountToSpecial2 = 6;
    RewardItem rewardItem{BEST_COINS, {}};
    std::optional<CharacterSkin> randomSkin;

    void OpenChest(ChestItemView& chest);
    void CollectRewardItem(const RewardItem& item);
    /// The watch-video button: three more keys for a watched video.
    void GetKey();
    void Refresh();
    void Close();
    void ChestWaveEffect();
    void OnBackButtonPressed() override { Close(); }

    bool Closing() const { return closing; }
    bool Waving() const;

    void Reflect(Engine::Reflector& r) override;

protected:
    void OnEnable() override;
    void Start() override;

private:
    void ChooseTodaysPrize();
    void AnnouncePrize();
    void DrawSpecialChests();

    Engine::Sequence mySequence;
    bool closing = false;
};

}  // namespace Tavi
