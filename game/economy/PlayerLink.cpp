/*
 * Answers the framework's questions about the player from the economy's singletons. They are
 * looked up anew on every call and nothing is cached, so a missing profile or statistics component
 * gives a neutral answer instead of a crash.
 */
#include "game/economy/PlayerLink.h"

#include <memory>

#include "game/economy/Profile.h"
#include "game/economy/Statistics.h"
#include "game/framework/WorldPort.h"

namespace Tavi {

void PlayerLink::Install() {
    WorldPort<PlayerPort>::Register([] { return std::make_unique<PlayerLink>(); });
}

int PlayerLink::Level() const {
    const Profile* profile = Profile::Instance();
    return profile ? profile->Level() : 0;
}

int PlayerLink::PlayCount() const {
    const Statistics* statistics = Statistics::Instance();
    return statistics ? statistics->PlayCount() : 0;
}

bool PlayerLink::VIP() const {
    const Profile* profile = Profile::Instance();
    return profile && profile->VIP();
}

// Without a profile the base port's own answer stands.
std::chrono::local_seconds PlayerLink::FirstOpenTime() const {
    const Profile* profile = Profile::Instance();
    return profile ? profile->FirstOpenTime() : PlayerPort::FirstOpenTime();
}

void PlayerLink::SetRWLevel(int level) {
    if (Profile* profile = Profile::Instance())
        profile->SetRWLevel(level);
}

}  // namespace Tavi
