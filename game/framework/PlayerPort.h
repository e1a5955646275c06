#pragma once
// What the framework and the services ask of the player's record: the level being played, the
// number of games played, whether ads are off for good, and where a rewarded video was watched.
// The base answers as if there were no record; the economy library registers the port that
// speaks to `Profile` and `Statistics`.

namespace Tavi {

class PlayerPort {
public:
    virtual ~PlayerPort() = default;

    /// The profile's level; 0 without a record.
    virtual int Level() const { return 0; }
    virtual int PlayCount() const { return 0; }
    virtual bool VIP() const { return false; }
    virtual void SetRWLevel(int /*level*/) {}

    /// The port of the current world.
    static PlayerPort& Current();
};

}  // namespace Tavi
