#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/BoxItem.h"
#include "game/economy/CharacterSkin.h"
#include "game/economy/UserData.h"
#include "game/framework/EventType.h"
#include "game/framework/Singleton.h"

namespace Engine {
class FileWriter;
}  // namespace Engine

namespace Tavi {

// Everything the player has earned, kept in the encrypted "save.dat" of the data folder. Loaded
// at creation; every change marks the profile dirty and the next frame turns the whole record
// into text once and hands it to a writer thread, which encrypts it and replaces the file
// atomically. A record handed over while an older one still waits replaces it. Leaving the
// world, or a pause (after which the system may end the process), waits for the writer and
// writes what is still behind.
class Profile : public Singleton<Profile> {
public:
    static constexpr std::string_view SAVE_FILE = "/save.dat";
    static const std::string_view PASSPHASE;
    static constexpr std::string_view COIN_SOUND = "coin_collect";
    // A failed save is tried again after 2, 4, ... frames, at most 2^8 frames apart.
    static constexpr int MAX_SAVE_BACKOFF_SHIFT = 8;
    // In a repeatable run a write's outcome is taken in this many frames after it was handed
    // over (waiting for the writer if need be), and the next record waits for that: the
    // saves then fall on the same frames in every run.
    static constexpr std::uint64_t SETTLE_FRAMES = 4;

    using SoundEffectPlayer = std::function<void(std::string_view key)>;
    // Who plays "coin_collect" in the current world when coins or keys rise. The sound
    // manager installs itself here when it wakes; the profile cannot know the audio layer.
    static void SetSoundEffectPlayer(SoundEffectPlayer player);

    bool VIP() const { return vip; }
    void SetVIP(bool value);
    int CoinAmount() const;
    void SetCoinAmount(int value);
    int KeyAmount() const;
    void SetKeyAmount(int value);
    int Level() const;
    void SetLevel(int value);
    int IceLevel() const;
    void SetIceLevel(int value);
    int RWLevel() const;
    void SetRWLevel(int value);
    int BuyCharCount() const;
    void SetBuyCharCount(int value);
    bool FirstShowButtonShop() const;
    void SetFirstShowButtonShop(bool value);
    // Flags may be changed in place; RequestSave() then stores them.
    std::array<bool, UserData::TUTORIAL_COUNT>& TutorialActived();
    void SetTutorialActived(const std::array<bool, UserData::TUTORIAL_COUNT>& flags);

    std::string CharacterSkinName() const;
    void SetCharacterSkinName(std::string id);
    // The catalogue entry of the selected id (or the first entry); null without a catalogue.
    const Tavi::CharacterSkin* CharacterSkin() const;
    int CharacterSkinAmount() const;
    int CharacterPrice() const;
    std::chrono::local_seconds FirstOpenTime() const;

    // The profile's own list; references stay valid until the next UnlockBox.
    std::vector<BoxItem>& OwnedBoxes();
    // True when some owned id contains id (a substring test: owning "skin12" owns "skin1").
    bool CharacterSkinOwned(std::string_view id) const;
    void AddCharacterSkin(std::string_view id);
    std::vector<Tavi::CharacterSkin> GetAvailableSkins() const;
    std::optional<Tavi::CharacterSkin> RandomizeRewardedSkin();
    BoxItem& UnlockBox(std::string name);
    void UpgradeBox(BoxItem& box);
    void RequestSave() { modifed = true; }

    void Initialize() { LoadLocal(); }
    void LoadLocal();
    void SaveLocal();
    /// Waits for the writer and stores synchronously what is still behind (quit and pause).
    void Flush();
    /// Waits until the writer has finished and its outcome is taken in.
    void WaitForSaves();

    static std::filesystem::path SavePath();
    // The record; null only before the first load.
    const UserData* Data() const { return data ? &*data : nullptr; }
    /// A change not yet handed to the writer (or a failed write waiting to be tried again).
    bool Modified() const { return modifed; }
    /// A record handed to the writer whose outcome has not been taken in.
    bool Saving() const { return writeOutstanding; }
    // Writes attempted since creation.
    std::uint64_t SaveCount() const { return saveCount; }

    Profile();
    ~Profile() override;

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;

private:
    bool Deterministic() const;
    void TakeInWrite(bool wait);
    void FinishSave(const std::string& warning);
    void ResolveCharacterSkin();
    void RepairSkins();
    static void PlaySoundEffect(std::string_view key);
    static void Announce(EventType type);

    std::optional<UserData> data;
    bool vip = false;
    std::optional<Tavi::CharacterSkin> characterSkin;
    bool modifed = false;
    std::uint64_t saveCount = 0;
    int failedSaves = 0;  // in a row
    std::uint64_t nextSaveFrame = 0;
    // Where the record was read: later saves go there even if the data folder is named anew.
    std::filesystem::path savePath;
    std::unique_ptr<Engine::FileWriter> writer;
    bool writeOutstanding = false;
    std::uint64_t writeFrame = 0;
};

}  // namespace Tavi
