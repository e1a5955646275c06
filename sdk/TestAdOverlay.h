#pragma once
// The test ad network's pictures: its own screen canvas over everything the game draws,
// with a full-screen ad (a backdrop that swallows touches, the ad's picture, a close button
// and, for rewarded videos, a countdown bar) and a banner strip along the bottom edge. It
// moves the network on every frame and mirrors its state; its buttons act on the network.

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Text;
}  // namespace Engine

namespace Sdk {

class LocalAds;

class TestAdOverlay : public Engine::Behaviour {
public:
    /// Over every screen, popup and shield of the game.
    static constexpr int SORTING_ORDER = 30000;

    /// A new overlay kept alive across scene changes, driving `network` while it lives.
    static TestAdOverlay* Create(std::weak_ptr<LocalAds*> network);

    // The parts, for tests that press them through the real input path.
    Engine::Image* CloseButton() const { return closeButton.Get(); }
    Engine::Image* AdPicture() const { return picture.Get(); }
    Engine::Image* Banner() const { return banner.Get(); }
    Engine::Image* CountdownBar() const { return countdown.Get(); }
    Engine::Text* Title() const { return title.Get(); }
    Engine::Text* SecondsLeft() const { return seconds.Get(); }
    bool FullScreenVisible() const;

protected:
    void Update() override;

private:
    void Build();
    void Mirror(LocalAds& ads);
    void SizeBanner();
    LocalAds* Network() const;

    std::weak_ptr<LocalAds*> network;
    Engine::Ref<Engine::SceneObject> fullScreen;
    Engine::Ref<Engine::Image> picture;
    Engine::Ref<Engine::Image> closeButton;
    Engine::Ref<Engine::Image> countdown;
    Engine::Ref<Engine::Image> banner;
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> seconds;
};

}  // namespace Sdk
