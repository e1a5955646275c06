#pragma once
// A settings asset: a resource whose fields are a JSON record below assets/
// ("BrushConfig.json"). Each type is registered once with RegisterDataAsset<T>().

#include <concepts>
#include <memory>

#include "engine/core/Reflector.h"
#include "engine/core/Resource.h"
#include "engine/serialize/Resources.h"

namespace Engine {

class DataAsset : public Resource {
public:
    virtual void Reflect(Reflector&) {}

    /// Fills `asset` from the file; null after a warning when the file is not a record.
    static std::shared_ptr<Resource> LoadInto(const ResourceFile& file,
                                              std::shared_ptr<DataAsset> asset);
};

template <class T>
requires std::derived_from<T, DataAsset> && std::default_initializable<T>
void RegisterDataAsset() {
    Resources::RegisterLoader(typeid(T), {"json"}, [](const ResourceFile& file) {
        return DataAsset::LoadInto(file, std::make_shared<T>());
    });
}

}  // namespace Engine
