#pragma once
// A shop card bound to the player's characters: owned and selected as the profile says;
// selecting or buying changes the profile and tells the open shop.

#include "game/screens/ShopItemView.h"

namespace Tavi {

class CharacterItemView : public ShopItemView {
public:
    using ShopItemView::Buy;

protected:
    bool Owned(const std::string& itemId) override;
    bool Active(const std::string& itemId) override;
    void SetActive(const std::string& itemId) override;
    void Buy(const std::string& itemId) override;
};

}  // namespace Tavi
