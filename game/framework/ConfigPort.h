#pragma once
// What the framework asks of the tuning values: the boot starts the configuration and
// initialises it once the remote services are up; the asset manager, the preferences and the
// scene manager read a flag each. The base answers as if there were no configuration (every
// flag off); the services library registers the port that speaks to `Config`.

namespace Tavi {

class ConfigPort {
public:
    virtual ~ConfigPort() = default;

    /// Makes sure the configuration exists (on the main thread, before any worker asks).
    virtual void Start() {}
    /// The remote services are available: registers the defaults and starts the fetch.
    virtual void Init() {}
    virtual bool NewLevelDesign() const { return false; }
    virtual bool DefaultMusic() const { return false; }
    virtual bool BannerEnabled() const { return false; }

    /// The port of the current world.
    static ConfigPort& Current();
};

}  // namespace Tavi
