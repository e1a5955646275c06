#pragma once
// Writes reflected fields into a JSON record: for state dumps and, with live links, for
// cloning objects.

#include <cstddef>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflector.h"

namespace Engine {

class LinkEncoder;

class JsonWriter final : public Reflector {
public:
    /// `out` becomes a record holding one member per field.
    JsonWriter(nlohmann::ordered_json& out, LinkEncoder& links);
    ~JsonWriter() override;

    bool IsLoading() const override { return false; }

    void Value(std::string_view name, bool& value) override;
    void Value(std::string_view name, int& value) override;
    void Value(std::string_view name, std::uint32_t& value) override;
    void Value(std::string_view name, float& value) override;
    void Value(std::string_view name, double& value) override;
    void Value(std::string_view name, std::string& value) override;
    void Value(std::string_view name, Vector2& value) override;
    void Value(std::string_view name, Vector3& value) override;
    void Value(std::string_view name, Vector4& value) override;
    void Value(std::string_view name, Quaternion& value) override;
    void Value(std::string_view name, Color& value) override;
    void Value(std::string_view name, Rect& value) override;
    void ObjectRef(std::string_view name, Object*& target, const RefTarget& type) override;
    void AssetRef(std::string_view name, std::shared_ptr<Resource>& asset,
                  const std::type_info& type) override;
    bool BeginObject(std::string_view name) override;
    void EndObject() override;
    bool BeginArray(std::string_view name, std::size_t& size) override;
    void EndArray() override;

private:
    nlohmann::ordered_json& Slot(std::string_view name);

    LinkEncoder& links_;
    // Only the innermost container grows while it is open, so these stay valid.
    std::vector<nlohmann::ordered_json*> frames_;
};

}  // namespace Engine
