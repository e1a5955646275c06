/*
 * Forwards the framework's configuration calls to the Config singleton. Install registers a
 * factory that makes the link, which keeps no state: it looks Config up on each call, and without
 * one Init does nothing and the flags read false.
 */
#include "game/services/ConfigLink.h"

#include <memory>

#include "game/framework/WorldPort.h"
#include "game/services/Config.h"

namespace Tavi {

void ConfigLink::Install() {
    WorldPort<ConfigPort>::Register([] { return std::make_unique<ConfigLink>(); });
}

void ConfigLink::Start() {
    Config::Instance();
}

void ConfigLink::Init() {
    if (Config* config = Config::Instance())
        config->Init();
}

bool ConfigLink::NewLevelDesign() const {
    const Config* config = Config::Instance();
    return config && config->NewLevelDesign();
}

bool ConfigLink::DefaultMusic() const {
    const Config* config = Config::Instance();
    return config && config->DefaultMusic();
}

bool ConfigLink::BannerEnabled() const {
    const Config* config = Config::Instance();
    return config && config->BannerEnabled();
}

}  // namespace Tavi
