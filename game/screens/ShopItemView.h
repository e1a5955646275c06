#pragma once
// One card of the shop: a character's picture once it is owned (with a select button, or a
// tick while it is the selected one), a question mark while it is not. The card asks four
// questions of its owner through virtual operations, so the same card can serve another
// catalogue; on its own it answers "owned" and "active" for everything.

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/economy/ShopItemData.h"

namespace Engine {
class Image;
class ParticleSystem;
class Transform;
}  // namespace Engine

namespace Tavi {

class ShopItemView : public Engine::Behaviour {
public:
    static constexpr const char* PICTURE_FOLDER = "Sprites/";
    /// Seconds the card takes to turn back after it was selected.
    static constexpr float TURN_SECONDS = 0.7f;

    // Authored.
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::SceneObject> selectButton;
    Engine::Ref<Engine::Image> selectedIcon;
    Engine::Ref<Engine::SceneObject> unknown;
    Engine::Ref<Engine::Transform> panel;
    Engine::Ref<Engine::ParticleSystem> particle;

    /// Binds the card to a catalogue entry (none hides it) and refreshes it.
    void Set(const ShopItemData* item);
    void Refresh();
    /// The select button: makes an owned character the selected one.
    void Select();
    void PlayEffect();
    /// The purchase itself, at the profile's current price; ignored when it cannot be paid.
    void Buy();

    bool Bound() const { return bound; }
    const ShopItemData& Data() const { return data; }
    bool Selected() const { return selected; }

    void Reflect(Engine::Reflector& r) override;

protected:
    virtual bool Owned(const std::string& itemId);
    virtual bool Active(const std::string& itemId);
    virtual void SetActive(const std::string& itemId);
    virtual void Buy(const std::string& itemId);

private:
    ShopItemData data;
    bool bound = false;
    bool selected = false;
};

}  // namespace Tavi
