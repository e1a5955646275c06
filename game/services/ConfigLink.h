#pragma once
// The framework's way to the configuration: every call goes to this world's `Config`.

#include "game/framework/ConfigPort.h"

namespace Tavi {

class ConfigLink : public ConfigPort {
public:
    /// Puts the link in force for the framework of every world.
    static void Install();

    void Start() override;
    void Init() override;
    bool NewLevelDesign() const override;
    bool DefaultMusic() const override;
    bool BannerEnabled() const override;
};

}  // namespace Tavi
