/*
 * Connects the screens with autoplay, the component registry and the method registry in one call.
 * ScreensBot and ShopBot hand autoplay a callback that adds them to a run in code, so neither
 * appears among the registered types. The types and handlers serve data instead: a template names
 * a component, and an authored event names a method on it. An entry left out here still compiles
 * and is missed only when such data is used.
 */
#include "game/screens/ScreensComponents.h"

#include "engine/serialize/ComponentRegistry.h"
#include "engine/ui/MethodRegistry.h"
#include "game/screens/BoxCollection.h"
#include "game/screens/CakeBox.h"
#include "game/screens/CharacterItemView.h"
#include "game/screens/ChestItemView.h"
#include "game/screens/ChestRoomBot.h"
#include "game/screens/CustomToggle.h"
#include "game/screens/GiftScene.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/PatrolBehavior.h"
#include "game/screens/Rotate.h"
#include "game/screens/RotateBehavior.h"
#include "game/screens/RotateX.h"
#include "game/screens/RoundItemView.h"
#include "game/screens/ScreensBot.h"
#include "game/screens/SettingsUI.h"
#include "game/screens/ShopBot.h"
#include "game/screens/ShopItemView.h"
#include "game/screens/TextAnimation.h"
#include "game/screens/TikTokBehavior.h"
#include "game/screens/UIChestRoom.h"
#include "game/screens/UIExit.h"
#include "game/screens/UIGlobal.h"
#include "game/screens/UIHome.h"
#include "game/screens/UIListWrapper.h"
#include "game/screens/UIProgress.h"
#include "game/screens/UIRate.h"
#include "game/screens/UIResult.h"
#include "game/screens/UISettings.h"
#include "game/screens/UIShop.h"
#include "game/screens/UISlider.h"
#include "game/screens/UITuning.h"
#include "game/screens/eff_Jump.h"

namespace Tavi {

namespace {

// No name is passed, so the registry has to derive it from the type; a renamed class may therefore
// no longer match data authored under its old name.
void RegisterTypes() {
    auto& registry = Engine::ComponentRegistry::Instance();
    registry.Register<UIGlobal>();
    registry.Register<CakeBox>();
    registry.Register<BoxCollection>();
    registry.Register<GiftScene>();
    registry.Register<UIChestRoom>();
    registry.Register<ChestItemView>();
    registry.Register<UIHome>();
    registry.Register<UIResult>();
    registry.Register<UIProgress>();
    registry.Register<LevelSelect>();
    registry.Register<UIListWrapper>();
    registry.Register<UISlider>();
    registry.Register<UITuning>();
    registry.Register<UISettings>();
    registry.Register<SettingsUI>();
    registry.Register<UIRate>();
    registry.Register<UIExit>();
    registry.Register<CustomToggle>();
    registry.Register<Rotate>();
    registry.Register<RotateX>();
    registry.Register<RotateBehavior>();
    registry.Register<PatrolBehavior>();
    registry.Register<TikTokBehavior>();
    registry.Register<TextAnimation>();
    registry.Register<RoundItemView>();
    registry.Register<eff_Jump>();
    registry.Register<UIShop>();
    registry.Register<ShopItemView>();
    registry.Register<CharacterItemView>();
}

// The compiler checks the member pointer but not the string: when a method is renamed, the string
// still has to match what the authored events say. Several classes share a name, such as Close or
// Open, so a name identifies a handler only together with its class. No class uses one name twice
// here.
void RegisterHandlers() {
    auto& methods = Engine::MethodRegistry::Instance();
    methods.Register("OnClickNext", &UIResult::OnClickNext);
    methods.Register("OnClickAds", &UIResult::OnClickAds);
    methods.Register("OnClickKeep", &UIResult::OnClickKeep);
    methods.Register("Replay", &UIResult::Replay);
    methods.Register("OnClickWatch", &UIResult::OnClickWatch);
    methods.Register("RemoveObjectOnTable", &UIResult::RemoveObjectOnTable);
    methods.Register("Rate", &UIHome::Rate);
    methods.Register("Shop", &UIHome::Shop);
    methods.Register("Settings", &UIHome::Settings);
    methods.Register("ToggleSfx", &UISettings::ToggleSfx);
    // Authored events look the handler up by this exact string, so respelling it here alone would
    // cut off a button bound under it.
    methods.Register("ToogleVibration", &UISettings::ToogleVibration);
    methods.Register("ToggleColourSymbols", &UISettings::ToggleColourSymbols);
    methods.Register("RemoveAds", &UISettings::RemoveAds);
    methods.Register("OpenSocialPage", &UISettings::OpenSocialPage);
    methods.Register("Close", &UISettings::Close);
    methods.Register("Toggle", &SettingsUI::Toggle);
    methods.Register("Open", &SettingsUI::Open);
    methods.Register("Close", &SettingsUI::Close);
    methods.Register("Rate", &UIRate::Rate);
    // ScreensBot recognises a popup's way out by the names Close and Back; with a button bound
    // under another name it would fall back on the Escape key.
    methods.Register("Close", &UIRate::Close);
    methods.Register("Exit", &UIExit::Exit);
    methods.Register("Back", &UIExit::Back);
    methods.Register("Hide", &UIProgress::Hide);
    methods.Register("SetProgress", &UIProgress::SetProgress);
    methods.Register("OnValueChange", &LevelSelect::OnValueChange);
    methods.Register("ToggleList", &LevelSelect::ToggleList);
    methods.Register("OpenTuning", &UISettings::OpenTuning);
    methods.Register("OnClickGrabIt", &BoxCollection::OnClickGrabIt);
    methods.Register("Close", &BoxCollection::Close);
    methods.Register("Open", &GiftScene::Open);
    methods.Register("Close", &GiftScene::Close);
    // ShopBot leaves the shop through a button bound to this Close; without a match it sends no
    // tap and stops trying.
    methods.Register("Close", &UIShop::Close);
    methods.Register("UnlockRandom", &UIShop::UnlockRandom);
    methods.Register("WatchAd", &UIShop::WatchAd);
    methods.Register("Select", &ShopItemView::Select);
    methods.Register("Open", &ChestItemView::Open);
    methods.Register("GetKey", &UIChestRoom::GetKey);
    methods.Register("Close", &UIChestRoom::Close);
}

}  // namespace

// Must run before templates and scenes that use these names are loaded, since a lookup finds only
// what is already registered.
void RegisterScreensComponents() {
    ScreensBot::RegisterBot();
    ShopBot::RegisterBot();
    ChestRoomBot::RegisterBot();
    RegisterTypes();
    RegisterHandlers();
}

}  // namespace Tavi
