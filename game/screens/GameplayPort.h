#pragma once
// What the screens ask of the level being played. The base answers as if no level were being
// played; the gameplay library registers the port that speaks to its controller (each world
// makes its own, see WorldPort), and tests put a stand-in in their world's place, so a screen
// can be tried without building a cake.

#include <memory>

#include "engine/core/Math.h"

namespace Engine {
class Texture;
class Transform;
}  // namespace Engine

namespace Tavi {

class GameplayPort {
public:
    virtual ~GameplayPort() = default;

    /// A gameplay controller is live.
    virtual bool Exists() const;
    virtual void Play();
    virtual void HideBoxProgress();
    virtual void HideUI();
    virtual void HideCompleteButton();
    /// True when this win fills a cake box and the box sequence has begun.
    virtual bool PutCakeInBox();
    /// The finished cake's match with the design, 0..1.
    virtual float Match() const;
    virtual Engine::Color BackgroundColor() const;
    /// Photographs the finished cake for the result screen.
    virtual void GetTextureForResult();
    virtual std::shared_ptr<Engine::Texture> PreviewTexture() const;
    virtual std::shared_ptr<Engine::Texture> DrawTexture() const;
    /// Sprinkles that fell beside the cake (on the table or elsewhere) are removed.
    virtual void DestroySprinklesOffCake();
    virtual void DestroySprinklesOnTable();

    // The cake box's way back to the level it closes.
    /// The level's object, below which the finished cake is put; null without a level.
    virtual Engine::Transform* LevelObject() const;
    /// The gameplay camera's eased move to `position`, looking at `lookAt`.
    virtual void MoveCamera(const Engine::Vector3& position, const Engine::Vector3& lookAt,
                            float duration);
    /// The cake is in its box: the lid is decorated next.
    virtual void DecorateBox();
    /// A cake box is being filled or decorated in the level.
    virtual bool BoxSequenceRunning() const;

    /// The level just won has a recording to watch.
    virtual bool CanWatchReplay() const;
    /// The next gameplay scene plays that recording back; false when there is none.
    virtual bool AskForReplay();

    /// The port in force in the current world, else the base that answers "no level".
    static GameplayPort& Current();
    /// For the current world; not owned. Null restores the registered port.
    static void Use(GameplayPort* port);
};

}  // namespace Tavi
