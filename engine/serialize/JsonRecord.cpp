/*
 * Turns a reflected object into JSON text and back, for data that stands alone outside a scene.
 * The caller's function names the fields, and the same function can serve both directions because
 * writer and reader share the Reflector interface. Links are handled by one small class that
 * stores assets as paths and has no way to express scene objects.
 */
#include "engine/serialize/JsonRecord.h"

#include <nlohmann/json.hpp>

#include "engine/serialize/JsonReader.h"
#include "engine/serialize/JsonText.h"
#include "engine/serialize/JsonValues.h"
#include "engine/serialize/JsonWriter.h"
#include "engine/serialize/LinkDecoder.h"
#include "engine/serialize/LinkEncoder.h"
#include "engine/serialize/LoadReport.h"
#include "engine/serialize/Resources.h"

namespace Engine::JsonRecord {

using Json = nlohmann::ordered_json;

namespace {

class RecordLinks final : public LinkEncoder, public LinkDecoder {
public:
    // Written as null, which DecodeRef accepts, so a saved record loads again without a warning.
    void EncodeRef(const Object*, Json& out) override { out = nullptr; }
    void EncodeAsset(const std::shared_ptr<Resource>& asset, Json& out) override {
        // An asset without a path could not be found again on loading, so it is stored as null.
        if (asset && !asset->ResourcePath().empty()) {
            out = asset->ResourcePath();
        } else {
            out = nullptr;
        }
    }
    bool DecodeRef(const Json& value, const RefTarget&, Object*& target,
                   std::string& problem) override {
        if (value.is_null()) {
            target = nullptr;
            return true;
        }
        problem = "a record cannot refer to scene objects";
        return false;
    }
    bool DecodeAsset(const Json& value, const std::type_info& type,
                     std::shared_ptr<Resource>& asset, std::string& problem) override {
        // Null and an empty string both mean "no asset" and count as success, so they clear a
        // default asset.
        if (value.is_null() || (value.is_string() && value.get_ref<const std::string&>().empty())) {
            asset = nullptr;
            return true;
        }
        if (!value.is_string()) {
            problem = "expected a resource path, found " + JsonValues::Describe(value);
            return false;
        }
        asset = Resources::TryLoad(value.get_ref<const std::string&>(), type, &problem);
        // The loader's own explanation takes precedence; this text only makes sure that a failure
        // has a reason to report.
        if (!asset && problem.empty())
            problem = "resource '" + value.get<std::string>() + "' could not be loaded";
        return asset != nullptr;
    }
};

}  // namespace

std::string Write(const ReflectFn& reflect) {
    RecordLinks links;
    Json out;
    JsonWriter writer(out, links);
    reflect(writer);
    return JsonText::Dump(out);
}

bool Read(std::string_view text, std::string_view source, const ReflectFn& reflect) {
    const std::optional<Json> document = JsonText::Parse(text, source);
    if (!document)
        return false;
    LoadReport report{std::string(source)};
    if (!document->is_object()) {
        report.Warn("expected a record {...}, found " + JsonValues::Describe(*document));
        return false;
    }
    RecordLinks links;
    // The reader refers to the document, report and links, so they are declared before it and
    // destroyed after it.
    JsonReader reader(*document, report, links, [] { return std::string("record"); });
    reflect(reader);
    reader.Finish();
    // Also true when fields were skipped with warnings; false is kept for text that does not parse
    // or is not a record, where reflect never runs.
    return true;
}

}  // namespace Engine::JsonRecord
