/*
 * Answers a shop card's questions about character skins from the profile and writes selections and
 * purchases back to it. The shop is told after the profile has changed. The profile, the shop and
 * the analytics are looked up on use, and a missing one is skipped.
 */
#include "game/screens/CharacterItemView.h"

#include <string>

#include "game/economy/Profile.h"
#include "game/screens/UIShop.h"
#include "game/services/Analytics.h"

namespace Tavi {

namespace {
void LogEvent(const std::string& name) {
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent(name);
}
}  // namespace

bool CharacterItemView::Owned(const std::string& itemId) {
    const Profile* profile = Profile::Instance();
    return profile && profile->CharacterSkinOwned(itemId);
}

bool CharacterItemView::Active(const std::string& itemId) {
    const Profile* profile = Profile::Instance();
    return profile && profile->CharacterSkinName() == itemId;
}

void CharacterItemView::SetActive(const std::string& itemId) {
    LogEvent("item_select_" + itemId);
    if (Profile* profile = Profile::Instance())
        profile->SetCharacterSkinName(itemId);
    if (UIShop* shop = UIShop::Instance())
        shop->ChangeSkin(this);
}

void CharacterItemView::Buy(const std::string& itemId) {
    Profile* profile = Profile::Instance();
    // Without a profile there is nowhere to record the purchase, so nothing is logged or refreshed
    // either.
    if (!profile)
        return;
    profile->AddCharacterSkin(itemId);
    // The skin is added first, so it is already owned when Select runs.
    Select();
    profile->SetBuyCharCount(profile->BuyCharCount() + 1);
    // Read after the raise, so the number includes this purchase: with 2 stored before, the event
    // ends in 3.
    LogEvent("unlock_ramdom_" + std::to_string(profile->BuyCharCount()));
    if (Analytics* analytics = Analytics::Instance())
        analytics->LogEvent("unlock_item_in_shop", "item_name", itemId);
    if (UIShop* shop = UIShop::Instance())
        shop->RefreshUnlockButton();
}

}  // namespace Tavi
