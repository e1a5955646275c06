/*
 * Walks a JSON tree in step with the Reflect calls of the object being loaded. A stack of frames
 * mirrors the nesting: Begin calls push the child they found, End calls pop it, and each read goes
 * through Next on the top frame. Records are searched by name and remember which members were
 * asked for, while lists hand out their elements in order. The same frames supply the field paths
 * in warnings. Finish belongs after the last read, since it reports whatever is still unasked for
 * in the outermost record.
 */
#include "engine/serialize/JsonReader.h"

#include "engine/serialize/JsonValues.h"
#include "engine/serialize/LinkDecoder.h"
#include "engine/serialize/LoadReport.h"

namespace Engine {

using Json = nlohmann::ordered_json;

// Only a pointer to the JSON is kept, and references to the report and link decoder, so all three
// must outlive the reader.
JsonReader::JsonReader(const Json& fields, LoadReport& report, LinkDecoder& links,
                       std::function<std::string()> where)
    : report_(report), links_(links), where_(std::move(where)) {
    frames_.reserve(4);
    Push(fields, {});
}

JsonReader::~JsonReader() = default;

void JsonReader::Push(const Json& node, std::string_view name) {
    const bool inList = !frames_.empty() && frames_.back().node->is_array();
    // Next has already moved the parent list on, so the child's index is next - 1; Push must
    // therefore directly follow Next. The name is a view, and its text must last until the
    // matching End call.
    Frame frame{&node, name, inList ? frames_.back().next - 1 : 0, 0, {}};
    if (node.is_object())
        frame.seen.assign(node.size(), false);
    frames_.push_back(std::move(frame));
}

// Gives null when there is nothing to read, which callers treat as an absent field and pass over
// without a warning. In a list the name is ignored and each call takes one element, so fields must
// be read in list order.
const Json* JsonReader::Next(std::string_view name) {
    Frame& frame = frames_.back();
    const Json& node = *frame.node;
    if (node.is_array()) {
        if (frame.next >= node.size())
            return nullptr;
        return &node[frame.next++];
    }
    if (!node.is_object())
        return nullptr;
    // Records are small; a scan in file order beats a map.
    std::size_t index = 0;
    for (const auto& [key, value] : node.get_ref<const Json::object_t&>()) {
        if (key == name) {
            // Marked before the type is checked, so a member with a wrong value gets its own
            // warning and is not also called unknown.
            frame.seen[index] = true;
            return &value;
        }
        ++index;
    }
    return nullptr;
}

// Shared by the Value overloads; the type of the field selects both the conversion and the wording
// of what was expected.
template <class T>
void JsonReader::Read(std::string_view name, T& value) {
    const Json* node = Next(name);
    if (!node)
        return;
    if (!JsonValues::Read(*node, value)) {
        Warn(name, "expected " + std::string(JsonValues::Expected(value)) + ", found " +
                       JsonValues::Describe(*node) + "; keeping the default");
    }
}

void JsonReader::Value(std::string_view name, bool& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, int& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, std::uint32_t& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, float& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, double& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, std::string& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Vector2& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Vector3& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Vector4& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Quaternion& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Color& value) {
    Read(name, value);
}
void JsonReader::Value(std::string_view name, Rect& value) {
    Read(name, value);
}

void JsonReader::ObjectRef(std::string_view name, Object*& target, const RefTarget& type) {
    const Json* node = Next(name);
    if (!node)
        return;
    // Decoding goes into a local first, so a failed decode cannot disturb the target, whatever the
    // decoder left in its output.
    Object* decoded = nullptr;
    std::string problem;
    if (links_.DecodeRef(*node, type, decoded, problem)) {
        target = decoded;
    } else {
        Warn(name, problem + "; keeping the default");
    }
}

void JsonReader::AssetRef(std::string_view name, std::shared_ptr<Resource>& asset,
                          const std::type_info& type) {
    const Json* node = Next(name);
    if (!node)
        return;
    // The local matters here: a decoder may set its output to null and then report failure, which
    // would otherwise wipe the default asset.
    std::shared_ptr<Resource> decoded;
    std::string problem;
    if (links_.DecodeAsset(*node, type, decoded, problem)) {
        asset = std::move(decoded);
    } else {
        Warn(name, problem + "; keeping the default");
    }
}

// Only a true result pushes a frame, so EndObject must be called after true and not after false,
// where it would close the enclosing record instead.
bool JsonReader::BeginObject(std::string_view name) {
    const Json* node = Next(name);
    if (!node)
        return false;
    if (!node->is_object()) {
        Warn(name, "expected a record {...}, found " + JsonValues::Describe(*node) +
                       "; keeping the default");
        return false;
    }
    Push(*node, name);
    return true;
}

void JsonReader::EndObject() {
    // The outermost frame stays, since Finish still needs it.
    if (frames_.size() < 2)
        return;
    ReportUnknown(frames_.back());
    frames_.pop_back();
}

bool JsonReader::BeginArray(std::string_view name, std::size_t& size) {
    const Json* node = Next(name);
    if (!node)
        return false;
    if (!node->is_array()) {
        Warn(name, "expected a list [...], found " + JsonValues::Describe(*node) +
                       "; keeping the default");
        return false;
    }
    // Tells the caller how many elements it can read before EndArray; when the result is false,
    // size is left as it was.
    size = node->size();
    Push(*node, name);
    return true;
}

// Closes without a report, as list elements have no names that could be unknown.
void JsonReader::EndArray() {
    if (frames_.size() >= 2)
        frames_.pop_back();
}

void JsonReader::Finish() {
    if (!frames_.empty())
        ReportUnknown(frames_.front());
}

void JsonReader::ReportUnknown(const Frame& frame) {
    if (!frame.node->is_object())
        return;
    std::string unknown;
    std::size_t count = 0;
    std::size_t index = 0;
    for (const auto& [key, value] : frame.node->get_ref<const Json::object_t&>()) {
        // The flags are matched by position, so this loop must visit members in the same order as
        // Next, and the JSON must not change while the reader lives.
        if (!frame.seen[index++]) {
            unknown += count++ ? ", '" : "'";
            unknown += key;
            unknown += '\'';
        }
    }
    if (count == 0)
        return;
    // The depth comes from the frame's address, so the argument must be an element of frames_ and
    // not a copy. The outermost frame gives depth 1 and an empty path, which leaves the field part
    // out of the message.
    const std::size_t depth = static_cast<std::size_t>(&frame - frames_.data()) + 1;
    const std::string path = FramePath(depth);
    std::string problem = where_();
    if (!path.empty())
        problem += " field '" + path + "'";
    problem += count == 1 ? ": unknown field " : ": unknown fields ";
    problem += unknown;
    problem += "; ignored";
    report_.Warn(problem);
}

void JsonReader::Warn(std::string_view name, std::string_view problem) {
    std::string line = where_();
    line += " field '";
    line += FieldPath(name);
    line += "': ";
    line += problem;
    report_.Warn(line);
}

// Starts at 1 because the outermost record has no name. Whether a frame shows as an index or a
// name depends on its parent: a "layers" list and its third element give "layers[2]".
std::string JsonReader::FramePath(std::size_t depth) const {
    std::string path;
    for (std::size_t i = 1; i < depth; ++i) {
        if (frames_[i - 1].node->is_array()) {
            path += '[' + std::to_string(frames_[i].index) + ']';
        } else {
            if (!path.empty())
                path += '.';
            path += frames_[i].name;
        }
    }
    return path;
}

// In a list this names the element Next handed out last, so it is valid only after a successful
// Next. For "color" inside that third layer the result is "layers[2].color".
std::string JsonReader::FieldPath(std::string_view name) const {
    std::string path = FramePath(frames_.size());
    const Frame& frame = frames_.back();
    if (frame.node->is_array()) {
        path += '[' + std::to_string(frame.next - 1) + ']';
    } else {
        if (!path.empty())
            path += '.';
        path += name;
    }
    return path;
}

}  // namespace Engine
