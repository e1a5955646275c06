/*
 * Gets the cross-promotion list, picks an item whose video can be played and prepares that video.
 * Init chooses between downloading, the cached list and the embedded one; Load takes over the list
 * it gets and starts the first Rotate. Rotate moves iActive and starts NextItem, which sets
 * showableOne; PrepareVideo copies that to showingOne, and PreparePlayer waits for the player
 * before PlayVideo can start it. StopVideo rotates again for the next showing. rotateState and
 * videoState keep two searches or two preparations from overlapping.
 */
#include "game/services/MiniXPromoManager.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/StateDump.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Files.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/platform/WebClient.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/serialize/TextAsset.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"
#include "game/framework/Utils.h"
#include "game/services/Config.h"

namespace Tavi {

namespace {

constexpr float PREPARE_POLL = 0.1f;

const char* RotateName(MiniXPromoManager::RotateState state) {
    switch (state) {
        case MiniXPromoManager::RotateState::Finding:
            return "Finding";
        case MiniXPromoManager::RotateState::Found:
            return "Found";
        default:
            return "None";
    }
}

const char* VideoName(MiniXPromoManager::VideoState state) {
    switch (state) {
        case MiniXPromoManager::VideoState::Preparing:
            return "Preparing";
        case MiniXPromoManager::VideoState::Prepared:
            return "Prepared";
        default:
            return "None";
    }
}

void RemoveQuietly(const std::filesystem::path& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

}  // namespace

MiniXPromoManager::~MiniXPromoManager() {
    if (dumpId != 0)
        Engine::StateDump::Remove(dumpId);
}

void MiniXPromoManager::Awake() {
    dumpId = Engine::StateDump::Register("xpromo", [] {
        const MiniXPromoManager* manager = MiniXPromoManager::Existing();
        return manager ? manager->DumpState() : nlohmann::ordered_json::object();
    });
}

nlohmann::ordered_json MiniXPromoManager::DumpState() const {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    if (xpromoList) {
        for (const auto& item : xpromoList->items)
            items.push_back(
                {{"id", item->id}, {"file", item->file}, {"available", item->Available()}});
    }
    return {
        {"available", Available()},
        {"rotateState", RotateName(rotateState)},
        {"videoState", VideoName(videoState)},
        {"iActive", iActive},
        {"showableOne", showableOne ? showableOne->id : std::string()},
        {"showingOne", showingOne ? showingOne->id : std::string()},
        {"items", items},
    };
}

std::filesystem::path MiniXPromoManager::ConfigFile() const {
    return directory / CONFIG_FILE_NAME;
}

void MiniXPromoManager::Init(const std::string& url, int version) {
    // A set directory marks the manager as started, since this method alone assigns it.
    if (!directory.empty()) {
        Engine::Log::Warning("MiniXPromo: already started; the list is loaded once per run");
        return;
    }
    directory = Engine::DataFolder::Path() / CACHE_FOLDER;
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    const Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    const int localVersion = store.HasKey(MINI_XPROMO_CONFIG_VERSION)
                                 ? store.GetInt(MINI_XPROMO_CONFIG_VERSION, -1)
                                 : -1;
    // With no stored version, localVersion is -1. A stored 5 against a wanted 5 loads locally,
    // against a wanted 6 it downloads; an empty url loads locally whatever the versions.
    if (localVersion >= version || url.empty())
        LoadLocal(localVersion);
    else
        configDownload = StartRoutine(DownloadConfig(url, version, localVersion));
}

bool MiniXPromoManager::Available() const {
    return xpromoList && xpromoList->Available();
}

bool MiniXPromoManager::Enabled() const {
    // Asked anew on each call, because the answer depends on the clock and can change during a
    // run.
    const Config* config = Config::Existing();
    return config && config->MiniXPromoEnabled();
}

MiniXPromoItem* MiniXPromoManager::ShowableOne() const {
    return Enabled() ? showableOne.get() : nullptr;
}

void MiniXPromoManager::LoadLocal(int localVersion) {
    // The cache is read only if it is newer than the list shipped with the game. A cached file
    // that cannot be read or parsed falls through to the embedded list.
    if (localVersion > MINI_XPROMO_EMBEDDED_CONFIG_VERSION && LoadCached())
        return;
    LoadEmbedded();
}

bool MiniXPromoManager::LoadCached() {
    const Engine::Files::ReadResult read =
        Engine::Files::ReadWholeFile(ConfigFile(), limits.configMaxBytes);
    return read.status == Engine::Files::ReadStatus::Ok && Load(read.contents);
}

void MiniXPromoManager::LoadEmbedded() {
    std::string problem;
    const auto text = std::dynamic_pointer_cast<Engine::TextAsset>(
        Engine::Resources::TryLoad(EMBEDDED_CONFIG, typeid(Engine::TextAsset), &problem));
    // Without an embedded text xpromoList stays unset, Available() is false and Rotate does
    // nothing.
    if (text && !text->Text().empty())
        Load(text->Text());
}

bool MiniXPromoManager::Load(const std::string& json) {
    std::optional<MiniXPromoList> parsed = MiniXPromoList::Parse(json);
    if (!parsed || !parsed->Available())
        return false;
    xpromoList = std::move(parsed);
    // Init has to run on the items before Rotate, because NextItem asks them for Available().
    for (auto item = xpromoList->items.rbegin(); item != xpromoList->items.rend(); ++item)
        (*item)->Init(directory);
    // One past the last index, so that the Rotate below wraps to 0 and the search begins with the
    // first item.
    iActive = static_cast<int>(xpromoList->items.size());
    Rotate();
    return true;
}

void MiniXPromoManager::CleanUpLocal() {
    // The file on disk still holds the previous list here, which is why DownloadConfig calls this
    // after Load but before it writes the new text.
    const Engine::Files::ReadResult read =
        Engine::Files::ReadWholeFile(ConfigFile(), limits.configMaxBytes);
    if (read.status != Engine::Files::ReadStatus::Ok)
        return;
    const std::optional<MiniXPromoList> previous = MiniXPromoList::Parse(read.contents);
    if (!previous || !xpromoList)
        return;
    const auto& current = xpromoList->items;
    for (const auto& old : previous->items) {
        // Only plain names are ever joined to the cache folder, so nothing outside it is touched.
        if (old->Embbeded() || !MiniXPromoItem::IsBareFileName(old->file))
            continue;
        const std::string cached = (directory / old->file).string();
        // Current items have been through Init and hold full paths, while the old ones still hold
        // bare names; hence the comparison with the joined path.
        const bool kept = std::any_of(current.begin(), current.end(),
                                      [&](const auto& item) { return item->file == cached; });
        if (kept)
            continue;
        RemoveQuietly(cached);
        RemoveQuietly(cached + std::string(MiniXPromoItem::VERSION_EXTENSION));
    }
}

// url is taken by value because the routine goes on after Init has returned, when a reference
// could dangle.
Engine::Routine MiniXPromoManager::DownloadConfig(std::string url, int version, int localVersion) {
    const Engine::WebRequestOptions options{.timeoutSeconds = limits.configTimeoutSeconds,
                                            .maxBodyBytes = limits.configMaxBytes};
    auto request = Engine::WebClient::Current().Get(std::move(url), {}, options);
    // Named: GCC 12 destroys a temporary awaiter holding captures too early.
    const Engine::WaitUntil answered{[request] { return request->IsDone(); }};
    co_await answered;
    if (!request->Succeeded()) {
        Engine::Log::Warning("MiniXPromo: configuration not downloaded: " + request->ErrorText());
        LoadLocal(localVersion);
        co_return;
    }
    const std::string text(request->Text());
    // A list that does not parse is neither used nor cached: the one in hand stays in force.
    if (!Load(text)) {
        LoadLocal(localVersion);
        co_return;
    }
    CleanUpLocal();
    Engine::Files::WriteAtomically(ConfigFile(), text);
    // Stored last, so an interruption before this point leaves the old number in place and the new
    // list can be fetched again on a later run.
    Engine::KeyValueStore::Shared().SetInt(MINI_XPROMO_CONFIG_VERSION, version);
}

void MiniXPromoManager::Rotate() {
    // A running search works on iActive; a second one beside it would skip items and overwrite its
    // result.
    if (!Available() || rotateState == RotateState::Finding)
        return;
    if (++iActive >= static_cast<int>(xpromoList->items.size()))
        iActive = 0;
    // Set before the routine starts, so that a result it reaches at once is not overwritten by
    // Finding.
    rotateState = RotateState::Finding;
    StartRoutine(NextItem());
}

Engine::Routine MiniXPromoManager::NextItem() {
    while (true) {
        // The search runs to the end of the list without wrapping. With three items and a start at
        // 1 it tries 1 and 2, then clears showableOne; the next Rotate goes back to 0.
        if (!xpromoList || iActive >= static_cast<int>(xpromoList->items.size())) {
            rotateState = RotateState::None;
            showableOne.reset();
            co_return;
        }
        const std::shared_ptr<MiniXPromoItem> item =
            xpromoList->items[static_cast<std::size_t>(iActive)];
        if (item->Available()) {
            showableOne = item;
            rotateState = RotateState::Found;
            co_return;
        }
        // No download is spent on an app that is already installed; the search moves on to the
        // next item.
        if (!Utils::IsAppInstalled(item->packageName)) {
            bool downloaded = false;
            // The callback writes into this routine's frame, which stays alive during the wait, as
            // does the item through the shared pointer above.
            co_await item->Download([&downloaded](bool available) { downloaded = available; },
                                    limits);
            if (downloaded) {
                showableOne = item;
                rotateState = RotateState::Found;
                co_return;
            }
        }
        ++iActive;
    }
}

Engine::VideoPlayer* MiniXPromoManager::VideoPlayer() {
    if (!playerLoaded) {
        // Set before loading, so a load that gives no player is tried once and later calls just
        // return null.
        playerLoaded = true;
        const auto source = Engine::Resources::Load<Engine::Template>(VIDEO_PLAYER);
        videoPlayer = Engine::Instantiate<Engine::VideoPlayer>(source.get(), &GetTransform());
    }
    return videoPlayer.Get();
}

bool MiniXPromoManager::SetPlayerSource(const MiniXPromoItem& item) {
    Engine::VideoPlayer* player = VideoPlayer();
    if (!player)
        return false;
    if (item.Embbeded()) {
        auto clip = Engine::Resources::Load<Engine::VideoClip>(item.file);
        if (!clip)
            return false;
        player->SetClip(std::move(clip));
        return true;
    }
    std::error_code error;
    // The file may have gone since Init or the download put the item in reach.
    if (!std::filesystem::is_regular_file(item.file, error))
        return false;
    player->SetUrl(item.file);
    return true;
}

void MiniXPromoManager::PrepareVideo() {
    if (!Enabled() || !showableOne || videoState == VideoState::Preparing)
        return;
    // This item is ready already, as happens when a list with one item rotates back to the same
    // one.
    if (videoState == VideoState::Prepared && showingOne == showableOne)
        return;
    // The states change only after the source is set, so a failure here leaves them as they were
    // and a later call can try again.
    if (!SetPlayerSource(*showableOne))
        return;
    videoState = VideoState::Preparing;
    showingOne = showableOne;
    StartRoutine(PreparePlayer());
}

Engine::Routine MiniXPromoManager::PreparePlayer() {
    // Not null here, because PrepareVideo starts this routine only after SetPlayerSource has found
    // the player.
    Engine::VideoPlayer* player = VideoPlayer();
    player->Prepare();
    float waited = 0.0f;
    while (true) {
        co_await Engine::WaitSecondsRealtime{PREPARE_POLL};
        waited += PREPARE_POLL;
        if (player->IsPrepared()) {
            videoState = VideoState::Prepared;
            co_return;
        }
        if (waited > PREPARE_TIMEOUT) {
            Engine::Log::Warning("MiniXPromo: the video was not ready in time");
            rotateState = RotateState::None;
            showingOne.reset();
            co_return;
        }
    }
}

void MiniXPromoManager::PlayVideo() {
    // Reads the reference directly instead of calling VideoPlayer(), so a request to play never
    // loads the player.
    Engine::VideoPlayer* player = videoPlayer.Get();
    if (videoState == VideoState::Prepared && player && !player->IsPlaying())
        player->Play();
}

void MiniXPromoManager::StopVideo() {
    // A hidden widget's video stops too: it would otherwise decode for nobody until the next one.
    if (Engine::VideoPlayer* player = videoPlayer.Get(); player && player->IsPlaying())
        player->Stop();
    Rotate();
}

}  // namespace Tavi
