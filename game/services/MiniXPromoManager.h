#pragma once
// The cross-promotion: owns the list of promoted apps (shipped with the game, or a newer one
// downloaded from the remote configuration's address and cached), walks through it to find an
// app whose video can be shown, downloads videos into the cache folder and runs the player
// that the widget shows. Every file and network failure is quiet: the widget just stays hidden.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Ref.h"
#include "game/framework/Singleton.h"
#include "game/services/MiniXPromoItem.h"
#include "game/services/MiniXPromoList.h"

namespace Engine {
class VideoPlayer;
}

namespace Tavi {

class MiniXPromoManager : public Singleton<MiniXPromoManager> {
public:
    enum class RotateState { None = 0, Finding = 1, Found = 2 };
    enum class VideoState { None = 0, Preparing = 1, Prepared = 2 };

    static constexpr int MINI_XPROMO_EMBEDDED_CONFIG_VERSION = 2;
    static constexpr std::string_view MINI_XPROMO_CONFIG_VERSION = "MiniXPromoConfigVersion";
    static constexpr float PREPARE_TIMEOUT = 2.0f;
    static constexpr std::string_view CACHE_FOLDER = "MiniXPromo";
    static constexpr std::string_view CONFIG_FILE_NAME = "Config.json";
    static constexpr std::string_view EMBEDDED_CONFIG = "XPromo/Mini/Config";
    static constexpr std::string_view VIDEO_PLAYER = "XPromo/Mini/VideoPlayer";

    ~MiniXPromoManager() override;

    /// Loads the cached or shipped list, or downloads the list of `version` from `url`.
    void Init(const std::string& url, int version);
    /// A list with items is loaded.
    bool Available() const;
    /// The app found to show, while the promotion is enabled.
    MiniXPromoItem* ShowableOne() const;
    void PrepareVideo();
    void PlayVideo();
    void StopVideo();
    void Rotate();
    bool VideoPrepared() const { return videoState == VideoState::Prepared; }
    MiniXPromoItem* ShowingOne() const { return showingOne.get(); }
    /// Made from its template on first use; null when the template is missing.
    Engine::VideoPlayer* VideoPlayer();

    void LoadLocal(int localVersion);
    void LoadEmbedded();
    bool Load(const std::string& json);
    void CleanUpLocal();
    bool CheckShowable() const { return true; }

    /// The cache folder in the data folder.
    const std::filesystem::path& Directory() const { return directory; }
    std::filesystem::path ConfigFile() const;
    /// The list is being downloaded or the search for an app is under way.
    bool Busy() const { return configDownload.IsRunning() || rotateState == RotateState::Finding; }
    RotateState GetRotateState() const { return rotateState; }
    VideoState GetVideoState() const { return videoState; }
    int ActiveIndex() const { return iActive; }
    const MiniXPromoList* List() const { return xpromoList ? &*xpromoList : nullptr; }
    void SetLimits(const MiniXPromoLimits& value) { limits = value; }
    nlohmann::ordered_json DumpState() const;

protected:
    void Awake() override;

private:
    Engine::Routine DownloadConfig(std::string url, int version, int localVersion);
    Engine::Routine NextItem();
    Engine::Routine PreparePlayer();
    bool Enabled() const;
    bool LoadCached();
    bool SetPlayerSource(const MiniXPromoItem& item);

    std::optional<MiniXPromoList> xpromoList;
    int iActive = 0;
    RotateState rotateState = RotateState::None;
    std::shared_ptr<MiniXPromoItem> showableOne;
    VideoState videoState = VideoState::None;
    std::shared_ptr<MiniXPromoItem> showingOne;
    Engine::RoutineHandle configDownload;
    Engine::Ref<Engine::VideoPlayer> videoPlayer;
    bool playerLoaded = false;
    std::filesystem::path directory;
    MiniXPromoLimits limits;
    int dumpId = 0;
};

}  // namespace Tavi
