/*
 * Builds a JSON tree in place while a record's Reflect calls arrive. Slot finds where the next
 * value goes in the innermost open container, and the Value and reference methods fill that place
 * at once. BeginObject and BeginArray push a new container onto frames_, and the matching End call
 * pops it, so the calls must nest properly. Object and resource references go to the LinkEncoder,
 * which decides their JSON form.
 */
#include "engine/serialize/JsonWriter.h"

#include "engine/serialize/JsonValues.h"
#include "engine/serialize/LinkEncoder.h"

namespace Engine {

using Json = nlohmann::ordered_json;

// Whatever `out` held is discarded. The writer keeps a pointer to it and a reference to `links`,
// so both must outlive the writer.
JsonWriter::JsonWriter(Json& out, LinkEncoder& links) : links_(links) {
    out = Json::object();
    frames_.push_back(&out);
}

JsonWriter::~JsonWriter() = default;

// In a list the name is ignored and a null is appended as a placeholder to overwrite. In a record
// the name selects the member, so repeating a name replaces the earlier value. The returned
// reference is good only until the same container grows again, as growth can move its elements.
Json& JsonWriter::Slot(std::string_view name) {
    Json& container = *frames_.back();
    if (container.is_array()) {
        container.push_back(nullptr);
        return container.back();
    }
    return container[std::string(name)];
}

void JsonWriter::Value(std::string_view name, bool& value) {
    Slot(name) = value;
}
void JsonWriter::Value(std::string_view name, int& value) {
    Slot(name) = value;
}
void JsonWriter::Value(std::string_view name, std::uint32_t& value) {
    Slot(name) = value;
}
// Floats take the JsonValues route to get short text; assigning one directly would widen it to a
// double with many more digits.
void JsonWriter::Value(std::string_view name, float& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, double& value) {
    Slot(name) = value;
}
void JsonWriter::Value(std::string_view name, std::string& value) {
    Slot(name) = value;
}
void JsonWriter::Value(std::string_view name, Vector2& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, Vector3& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, Vector4& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, Quaternion& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, Color& value) {
    Slot(name) = JsonValues::Write(value);
}
void JsonWriter::Value(std::string_view name, Rect& value) {
    Slot(name) = JsonValues::Write(value);
}

void JsonWriter::ObjectRef(std::string_view name, Object*& target, const RefTarget&) {
    links_.EncodeRef(target, Slot(name));
}

void JsonWriter::AssetRef(std::string_view name, std::shared_ptr<Resource>& asset,
                          const std::type_info&) {
    links_.EncodeAsset(asset, Slot(name));
}

// The new record already sits in its parent before any field is written, so nothing needs
// attaching in EndObject. Returning true tells the caller to go on with the fields.
bool JsonWriter::BeginObject(std::string_view name) {
    Json& record = Slot(name);
    record = Json::object();
    frames_.push_back(&record);
    return true;
}

void JsonWriter::EndObject() {
    // The root frame always stays, so Slot has a container even after a surplus End call.
    if (frames_.size() > 1)
        frames_.pop_back();
}

bool JsonWriter::BeginArray(std::string_view name, std::size_t& size) {
    Json& list = Slot(name);
    list = Json::array();
    // `size` serves just to reserve room; the list's real length is the number of values written
    // before EndArray.
    list.get_ref<Json::array_t&>().reserve(size);
    frames_.push_back(&list);
    return true;
}

void JsonWriter::EndArray() {
    if (frames_.size() > 1)
        frames_.pop_back();
}

}  // namespace Engine
