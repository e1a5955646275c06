#pragma once
// How a JSON writer turns references into values a reader can resolve again.

#include <memory>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Object;
class Resource;

class LinkEncoder {
public:
    virtual ~LinkEncoder() = default;
    virtual void EncodeRef(const Object* target, nlohmann::ordered_json& out) = 0;
    virtual void EncodeAsset(const std::shared_ptr<Resource>& asset,
                             nlohmann::ordered_json& out) = 0;
};

}  // namespace Engine
