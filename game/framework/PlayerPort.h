#pragma once
// What the framework and the services ask of the player's record: the level being played, the
// number of games played, whether ads are off for good, where a rewarded video was watched and
// when the game was first opened.
// The base answers as if there were no record; the economy library registers the port that
// speaks to `Profile` and `Statistics`.

#include <chrono>

namespace Tavi {

class PlayerPort {
public:
    virtual ~PlayerPort() = default;

    /// The profile's level; 0 without a record.
    virtual int Level() const { return 0; }
    virtual int PlayCount() const { return 0; }
    virtual bool VIP() const { return false; }
    virtual void SetRWLevel(int /*level*/) {}
    /// The record's first-open time; without a record, now.
    virtual std::chrono::local_seconds FirstOpenTime() const;

    /// The port of the current world.
    static PlayerPort& Current();
};

}  // namespace Tavi
