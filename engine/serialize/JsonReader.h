#pragma once
// Fills reflected fields from a JSON object. Absent fields keep their defaults; a value of
// the wrong type logs one warning naming the file and the field path and leaves the field
// alone; members no field asked for are reported once per record as unknown.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Reflector.h"

namespace Engine {

class LinkDecoder;
class LoadReport;

class JsonReader final : public Reflector {
public:
    /// `where` names the owner of the fields in warnings, e.g. "object 'Cake/Top', Tavi.Cake";
    /// it is only called when there is something to report.
    JsonReader(const nlohmann::ordered_json& fields, LoadReport& report, LinkDecoder& links,
               std::function<std::string()> where);
    ~JsonReader() override;

    bool IsLoading() const override { return true; }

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

    /// Reports the top-level members nobody read; call once after Reflect.
    void Finish();

private:
    struct Frame {
        const nlohmann::ordered_json* node;
        std::string_view name;   // as the parent record calls it
        std::size_t index;       // position in a parent list
        std::size_t next = 0;    // next element of a list to hand out
        std::vector<bool> seen;  // members of a record that a field read
    };

    const nlohmann::ordered_json* Next(std::string_view name);
    template <class T>
    void Read(std::string_view name, T& value);
    void Push(const nlohmann::ordered_json& node, std::string_view name);
    void ReportUnknown(const Frame& frame);
    void Warn(std::string_view name, std::string_view problem);
    std::string FramePath(std::size_t depth) const;
    std::string FieldPath(std::string_view name) const;

    LoadReport& report_;
    LinkDecoder& links_;
    std::function<std::string()> where_;
    std::vector<Frame> frames_;
};

}  // namespace Engine
