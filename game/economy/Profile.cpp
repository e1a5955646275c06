/*
 * Keeps the player's record in memory and brings it to disk behind the game's back. Setters change
 * the record and mark it dirty; Update then takes in the outcome of the last write and, when a
 * save is due, has SaveLocal hand a text snapshot to the writer thread. Every outcome taken in
 * while the game runs ends in FinishSave, which either clears the failure count or marks the
 * record dirty again with a growing delay. Flush and the destructor skip the thread and store
 * directly, after draining it so that an older record cannot land on top of a newer one.
 */
#include "game/economy/Profile.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>

#include "engine/core/CpuClock.h"
#include "engine/core/FrameStats.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/LocalClock.h"
#include "game/economy/SaveFile.h"
#include "game/economy/Security.h"
#include "game/economy/ShopManager.h"
#include "game/framework/EventManager.h"
#include "game/services/Config.h"

namespace Tavi {

// The build sets it (FROSTING_SAVE_PASSPHRASE); it must never change between versions.
const std::string_view Profile::PASSPHASE = FROSTING_SAVE_PASSPHRASE;

namespace {

// Held as state of the world, so a player installed in one world is not called for another.
struct SoundHook {
    Profile::SoundEffectPlayer play;
};

// The static empty list stands in when there is no shop, so callers can loop over the result
// without a test of their own.
const std::vector<CharacterSkin>& Catalogue() {
    static const std::vector<CharacterSkin> none;
    ShopManager* shop = ShopManager::Instance();
    return shop != nullptr ? shop->CharacterSkins() : none;
}

// Flooring to whole days leaves a time of day that is never negative, even before the epoch: 90061
// seconds split into one day and 01:01:01.
std::string FormatDateTime(std::chrono::local_seconds time) {
    const auto day = std::chrono::floor<std::chrono::days>(time);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(clock.hours().count()),
                  static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

// An exception from the serialiser becomes none, which lets SaveLocal treat it as a failed save
// instead of letting it escape from Update.
std::optional<std::string> RecordText(const UserData& data) {
    try {
        return data.ToJson();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Without a record the "record" and "firstOpenTime" entries are left out; the others are still
// there with their fallback values. The record is parsed again so that it nests as an object, not
// as one long string.
nlohmann::ordered_json DumpOf(const Profile& profile) {
    nlohmann::ordered_json dump = nlohmann::ordered_json::object();
    if (const UserData* data = profile.Data()) {
        dump["record"] = nlohmann::ordered_json::parse(data->ToJson());
        dump["firstOpenTime"] = FormatDateTime(data->firstOpenTime);
    }
    dump["vip"] = profile.VIP();
    const CharacterSkin* skin = profile.CharacterSkin();
    dump["characterSkin"] = skin != nullptr ? skin->id : std::string();
    dump["characterPrice"] = profile.CharacterPrice();
    dump["dirty"] = profile.Modified();
    dump["saving"] = profile.Saving();
    dump["saves"] = profile.SaveCount();
    return dump;
}

}  // namespace

void Profile::SetSoundEffectPlayer(SoundEffectPlayer player) {
    if (Engine::World* world = Engine::World::CurrentOrNull()) {
        world->StateOf<SoundHook>().play = std::move(player);
    }
}

void Profile::PlaySoundEffect(std::string_view key) {
    Engine::World* world = Engine::World::CurrentOrNull();
    if (world == nullptr) {
        return;
    }
    // A copy: the player may install another hook while it plays.
    const SoundEffectPlayer play = world->StateOf<SoundHook>().play;
    if (play) {
        play(key);
    }
}

void Profile::Announce(EventType type) {
    if (EventManager* bus = EventManager::Instance()) {
        bus->Annouce(type);
    }
}

std::filesystem::path Profile::SavePath() {
    // Joined as strings because SAVE_FILE starts with a slash: the path operator "/" would take it
    // as an absolute path and drop the folder.
    return Engine::DataFolder::Path().string() + std::string(SAVE_FILE);
}

Profile::Profile() = default;

Profile::~Profile() {
    // The world is going: no later frame will write what is still behind.
    if (writer) {
        writer->Drain();
    }
    // The outcome matters only for a write not yet taken in. If it went well and nothing changed
    // since, the file is up to date and no second store is needed; if it failed, the record is
    // stored below even though modifed is clear.
    const std::optional<Engine::FileWriter::Outcome> outcome =
        writer && writeOutstanding ? writer->TakeOutcome(savePath) : std::nullopt;
    const bool lastFailed = outcome && !outcome->ok;
    if (!data || !(modifed || lastFailed)) {
        return;
    }
    const std::string warning = SaveFile::Store(savePath, *data, PASSPHASE);
    if (!warning.empty()) {
        Engine::Log::Warning("[Profile] " + warning + " at quit");
    }
}

void Profile::Awake() {
    Security::Prepare();
    LoadLocal();
    // The Ref is tested on each call, so a dump asked for after the profile has gone gets a null
    // value.
    Engine::StateDump::Register("profile", [self = Engine::Ref<Profile>(this)] {
        return self ? DumpOf(*self.Get()) : nlohmann::ordered_json();
    });
}

void Profile::Update() {
    // Must come before the test below: a failed write sets modifed and nextSaveFrame, and both
    // have to be current when this frame decides whether to save.
    TakeInWrite(false);
    if (!modifed || Engine::Time::FrameCount() < nextSaveFrame) {
        return;
    }
    if (writeOutstanding && Deterministic()) {
        return;
    }
    modifed = false;  // cleared first: changes made while saving mark it again
    SaveLocal();
}

void Profile::OnApplicationPause(bool paused) {
    if (paused) {
        Flush();
    }
}

bool Profile::Deterministic() const {
    const Engine::World* world = Engine::World::CurrentOrNull();
    return world != nullptr && world->Clock().deterministic;
}

// Ends an outstanding write in one of three ways. With wait set it blocks until the writer is
// done. In a deterministic run it does nothing until SETTLE_FRAMES have passed and then blocks: a
// record handed over on frame 100 is taken in on frame 104, however fast the disk was. Otherwise
// it only polls and leaves a busy writer for a later frame.
void Profile::TakeInWrite(bool wait) {
    if (!writeOutstanding || !writer) {
        return;
    }
    if (wait || Deterministic()) {
        if (!wait && Engine::Time::FrameCount() < writeFrame + SETTLE_FRAMES) {
            return;
        }
        const auto waitStart = std::chrono::steady_clock::now();
        writer->Drain();
        // Only waits inside a frame are recorded, not those of a load, a flush or an explicit
        // WaitForSaves.
        if (Engine::World* world = Engine::World::CurrentOrNull(); world != nullptr && !wait) {
            Engine::FrameStats::Of(*world).RecordSaveWait(
                std::chrono::duration_cast<std::chrono::nanoseconds>(
                    std::chrono::steady_clock::now() - waitStart)
                    .count());
        }
    } else if (writer->Busy()) {
        return;
    }
    writeOutstanding = false;
    if (const std::optional<Engine::FileWriter::Outcome> outcome = writer->TakeOutcome(savePath)) {
        FinishSave(outcome->ok ? std::string() : "cannot save the profile: " + outcome->error);
    }
}

void Profile::WaitForSaves() {
    TakeInWrite(true);
}

void Profile::Flush() {
    // Comes first because a failed write marks the record dirty again, and the test below must see
    // that. The retry delay in nextSaveFrame is deliberately not consulted here.
    WaitForSaves();
    if (!data || !modifed) {
        return;
    }
    // Nothing may wait for a later frame: store here, on this thread.
    modifed = false;
    ++saveCount;
    FinishSave(SaveFile::Store(savePath, *data, PASSPHASE));
}

void Profile::LoadLocal() {
    // The writer must not replace the file while it is read, nor its temporaries be removed.
    WaitForSaves();
    savePath = SavePath();
    SaveFile::Loaded loaded = SaveFile::Load(savePath, PASSPHASE);
    if (!loaded.warning.empty()) {
        // A first start is no fault; everything else the player should never have seen is.
        Engine::Log::Write(loaded.missing ? Engine::LogLevel::Info : Engine::LogLevel::Warning,
                           "[Profile] " + loaded.warning);
    }
    // When loading yields nothing, a record already in memory stays; only a profile that has none
    // starts afresh, dated now and marked dirty so that it reaches the disk.
    if (loaded.data) {
        data = std::move(loaded.data);
    }
    if (!data) {
        data.emplace();
        data->firstOpenTime = Engine::LocalClock::Now();
        modifed = true;
    }
    data->level = std::max(data->level, 0);
    // Repair may change the selected id, so the catalogue entry is resolved after it.
    RepairSkins();
    ResolveCharacterSkin();
}

// Gives a record without skins the first one of the catalogue, then makes sure a skin is selected.
// The first step has to precede the second, which falls back to the first owned id. Needs a
// record; LoadLocal has made sure of one.
void Profile::RepairSkins() {
    const std::vector<Tavi::CharacterSkin>& catalogue = Catalogue();
    if (data->characterSkins.empty() && !catalogue.empty()) {
        data->characterSkins.push_back(catalogue.front().id);
    }
    const bool keepSelection = !data->characterSkin.empty() && !catalogue.empty();
    if (!keepSelection && !data->characterSkins.empty()) {
        data->characterSkin = data->characterSkins.front();
    }
}

void Profile::ResolveCharacterSkin() {
    ShopManager* shop = ShopManager::Instance();
    const Tavi::CharacterSkin* skin =
        shop != nullptr && data ? shop->GetCharacterSkin(data->characterSkin) : nullptr;
    // The entry is copied, so the pointer CharacterSkin() gives out leads into the profile, not
    // the catalogue. The copy is renewed only by a load or a new selection.
    characterSkin = skin != nullptr ? std::optional<Tavi::CharacterSkin>(*skin) : std::nullopt;
}

void Profile::SaveLocal() {
    if (!data) {
        return;
    }
    const std::int64_t cpuStart = Engine::CpuClock::Now();
    const auto wallStart = std::chrono::steady_clock::now();
    // Counts attempts, so a record that cannot be serialised counts too.
    ++saveCount;
    // Only the snapshot is taken here; key derivation and the cipher run on the writer, and
    // a record replaced before its turn is never encrypted at all.
    std::optional<std::string> record = RecordText(*data);
    if (record) {
        if (!writer) {
            writer = std::make_unique<Engine::FileWriter>(
                [](const std::filesystem::path& path, std::string_view text) {
                    // Captures nothing and works only on the path and text it is given, so the
                    // game may go on changing the record meanwhile.
                    return SaveFile::WriteRecord(path, text, PASSPHASE);
                });
        }
        writer->Submit(savePath, std::move(*record));
        writeOutstanding = true;
        writeFrame = Engine::Time::FrameCount();
    } else {
        // Nothing was handed over, so no outcome will follow; reporting the failure here marks the
        // record dirty again after Update cleared the mark.
        FinishSave("cannot serialise the profile; not saved");
    }
    if (Engine::World* world = Engine::World::CurrentOrNull()) {
        const auto wall = std::chrono::steady_clock::now() - wallStart;
        Engine::FrameStats::Of(*world).RecordSave(
            Engine::CpuClock::Now() - cpuStart,
            std::chrono::duration_cast<std::chrono::nanoseconds>(wall).count());
    }
}

void Profile::FinishSave(const std::string& warning) {
    if (warning.empty()) {
        if (failedSaves > 0) {
            Engine::Log::Info("[Profile] saved after " + std::to_string(failedSaves) +
                              " failed attempts");
        }
        failedSaves = 0;
        // Frame 0 is always past, so the next change is saved without delay.
        nextSaveFrame = 0;
        return;
    }
    // The record on disk is behind: try again without waiting for another change, less and
    // less often while the disk stays full or broken, with one warning for the whole spell.
    if (failedSaves == 0) {
        Engine::Log::Warning("[Profile] " + warning + "; trying again");
    }
    // Raised before the shift below: the first failure waits 2 frames, the second 4, and from the
    // eighth on the wait stays at 256.
    ++failedSaves;
    modifed = true;
    nextSaveFrame = Engine::Time::FrameCount() +
                    (std::uint64_t{1} << std::min(failedSaves, MAX_SAVE_BACKOFF_SHIFT));
}

// The flag lives beside the record, not in it, so changing it does not ask for a save.
void Profile::SetVIP(bool value) {
    if (value != vip) {
        vip = value;
        Announce(EventType::VipChanged);
    }
}

int Profile::CoinAmount() const {
    return data ? data->nCoins : 0;
}

void Profile::SetCoinAmount(int value) {
    if (!data) {
        return;
    }
    const int old = data->nCoins;
    data->nCoins = value;
    if (value > old) {
        PlaySoundEffect(COIN_SOUND);
    }
    // Sent after the new amount is stored, so listeners that ask for it read the new value. It is
    // sent even when the amount stayed the same.
    Announce(EventType::CoinAmountChanged);
    modifed = true;
}

int Profile::KeyAmount() const {
    return data ? data->keyAmount : 0;
}

// Rising keys play the same sound as coins, but no event is announced.
void Profile::SetKeyAmount(int value) {
    if (!data) {
        return;
    }
    const int old = data->keyAmount;
    data->keyAmount = value;
    if (value > old) {
        PlaySoundEffect(COIN_SOUND);
    }
    modifed = true;
}

namespace {

// Plain stored values: write and mark dirty once a record exists.
template <class T>
void Store(std::optional<UserData>& data, bool& modifed, T UserData::*field, T value) {
    // Before a record exists the value is dropped. An equal value still marks the record dirty.
    if (data) {
        (*data).*field = std::move(value);
        modifed = true;
    }
}

}  // namespace

int Profile::Level() const {
    return data ? data->level : 0;
}
void Profile::SetLevel(int value) {
    Store(data, modifed, &UserData::level, value);
}
int Profile::IceLevel() const {
    return data ? data->iceLevel : 0;
}
void Profile::SetIceLevel(int value) {
    Store(data, modifed, &UserData::iceLevel, value);
}
int Profile::RWLevel() const {
    return data ? data->rwLevel : 0;
}
void Profile::SetRWLevel(int value) {
    Store(data, modifed, &UserData::rwLevel, value);
}
int Profile::BuyCharCount() const {
    return data ? data->buyCharCount : 0;
}
void Profile::SetBuyCharCount(int value) {
    Store(data, modifed, &UserData::buyCharCount, value);
}
bool Profile::FirstShowButtonShop() const {
    return data ? data->firstShowButtonShop : true;
}
void Profile::SetFirstShowButtonShop(bool value) {
    Store(data, modifed, &UserData::firstShowButtonShop, value);
}

std::array<bool, UserData::TUTORIAL_COUNT>& Profile::TutorialActived() {
    static std::array<bool, UserData::TUTORIAL_COUNT> none{};
    if (!data) {
        // Reset on every call, so flags written while there is no record do not show up for the
        // next caller.
        none = {};
        return none;
    }
    return data->tutorialActived;
}

void Profile::SetTutorialActived(const std::array<bool, UserData::TUTORIAL_COUNT>& flags) {
    Store(data, modifed, &UserData::tutorialActived, flags);
}

std::string Profile::CharacterSkinName() const {
    return data ? data->characterSkin : std::string();
}

void Profile::SetCharacterSkinName(std::string id) {
    if (!data) {
        return;
    }
    data->characterSkin = std::move(id);
    // Resolved before the event goes out, so listeners that call CharacterSkin() get the new
    // entry.
    ResolveCharacterSkin();
    Announce(EventType::CharacterSkinChanged);
    modifed = true;
}

const CharacterSkin* Profile::CharacterSkin() const {
    return characterSkin ? &*characterSkin : nullptr;
}

int Profile::CharacterSkinAmount() const {
    return data ? static_cast<int>(data->characterSkins.size()) : 1;
}

// Each purchase moves one price along the table, and the last price holds from then on: with five
// prices, counts 4 and 9 cost the same. The table must not be empty.
int Profile::CharacterPrice() const {
    // A damaged record may hold a negative count; it must not index before the table.
    const int last = static_cast<int>(Config::SkinPrices.size()) - 1;
    return Config::SkinPrices[static_cast<std::size_t>(std::clamp(BuyCharCount(), 0, last))];
}

std::chrono::local_seconds Profile::FirstOpenTime() const {
    return data ? data->firstOpenTime : Engine::LocalClock::Now();
}

std::vector<BoxItem>& Profile::OwnedBoxes() {
    static std::vector<BoxItem> none;
    if (!data) {
        none.clear();
        return none;
    }
    return data->boxes;
}

bool Profile::CharacterSkinOwned(std::string_view id) const {
    if (!data) {
        return false;
    }
    return std::any_of(
        data->characterSkins.begin(), data->characterSkins.end(),
        [id](const std::string& owned) { return owned.find(id) != std::string::npos; });
}

void Profile::AddCharacterSkin(std::string_view id) {
    if (!data || CharacterSkinOwned(id)) {
        return;
    }
    data->characterSkins.emplace_back(id);
    modifed = true;
}

// Copies the entries in catalogue order; without a record none counts as owned and the whole
// catalogue is returned.
std::vector<CharacterSkin> Profile::GetAvailableSkins() const {
    std::vector<Tavi::CharacterSkin> available;
    for (const Tavi::CharacterSkin& skin : Catalogue()) {
        if (!CharacterSkinOwned(skin.id)) {
            available.push_back(skin);
        }
    }
    return available;
}

// Only draws the skin; it does not become owned until the caller passes its id to
// AddCharacterSkin. None means that nothing is left to win.
std::optional<CharacterSkin> Profile::RandomizeRewardedSkin() {
    std::vector<Tavi::CharacterSkin> available = GetAvailableSkins();
    if (available.empty()) {
        return std::nullopt;
    }
    modifed = true;
    // Relies on Range leaving out its upper bound, since the size itself is no valid index.
    const int index = Engine::Random::Range(0, static_cast<int>(available.size()));
    return std::move(available[static_cast<std::size_t>(index)]);
}

BoxItem& Profile::UnlockBox(std::string name) {
    std::vector<BoxItem>& boxes = OwnedBoxes();
    boxes.push_back(BoxItem{std::move(name), false});
    if (data) {
        modifed = true;
    }
    return boxes.back();
}

// The box has to be a reference into OwnedBoxes(); upgrading a copy would save the record without
// the change.
void Profile::UpgradeBox(BoxItem& box) {
    box.upgraded = true;
    modifed = true;
}

}  // namespace Tavi
