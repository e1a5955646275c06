#pragma once
// How a JSON reader turns reference values back into objects and resources: file-local ids
// in templates and scenes, live objects and shared resources while cloning.

#include <memory>
#include <string>
#include <typeinfo>

#include <nlohmann/json_fwd.hpp>

namespace Engine {

class Object;
class Resource;
struct RefTarget;

class LinkDecoder {
public:
    virtual ~LinkDecoder() = default;
    /// False with `problem` set when `value` names no acceptable target; null is a valid target.
    virtual bool DecodeRef(const nlohmann::ordered_json& value, const RefTarget& type,
                           Object*& target, std::string& problem) = 0;
    virtual bool DecodeAsset(const nlohmann::ordered_json& value, const std::type_info& type,
                             std::shared_ptr<Resource>& asset, std::string& problem) = 0;
};

}  // namespace Engine
