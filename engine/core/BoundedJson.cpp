/*
 * Parses JSON text through the library's SAX interface, with a handler that counts nesting before
 * it passes events on to the library's document builder. Parse owns the root document and the
 * handler fills it in place. A callback that returns false ends the parse, and its reason travels
 * back to the caller through the handler's error string.
 */
#include "engine/core/BoundedJson.h"

namespace Engine::BoundedJson {
namespace {

// The library's own document builder, refusing an object or array that would go deeper than
// MAX_DEPTH: parsing stops there, before the deep values exist.
template <class Document>
class DepthLimitedBuilder {
public:
    using String = typename Document::string_t;

    // The false tells the builder not to throw on parse errors; they are reported through
    // parse_error below instead.
    explicit DepthLimitedBuilder(Document& root) : builder(root, false) {}

    bool null() { return builder.null(); }
    bool boolean(bool value) { return builder.boolean(value); }
    bool number_integer(typename Document::number_integer_t value) {
        return builder.number_integer(value);
    }
    bool number_unsigned(typename Document::number_unsigned_t value) {
        return builder.number_unsigned(value);
    }
    bool number_float(typename Document::number_float_t value, const String& text) {
        return builder.number_float(value, text);
    }
    bool string(String& value) { return builder.string(value); }
    bool binary(typename Document::binary_t& value) { return builder.binary(value); }
    bool key(String& value) { return builder.key(value); }
    // Enter runs first, so past the limit the builder never sees the container.
    bool start_object(std::size_t size) { return Enter() && builder.start_object(size); }
    bool end_object() {
        // Closing undoes the matching Enter, so depth counts the containers open now, not those
        // seen so far: [[],[]] peaks at 2.
        --depth;
        return builder.end_object();
    }
    bool start_array(std::size_t size) { return Enter() && builder.start_array(size); }
    bool end_array() {
        --depth;
        return builder.end_array();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& failure) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ...";
        // the part after the id is what a reader needs.
        std::string_view what = failure.what();
        // The +2 drops the bracket and the space after it; a message without them is kept whole.
        if (const std::size_t bracket = what.find("] "); bracket != std::string_view::npos)
            what.remove_prefix(bracket + 2);
        error = what;
        return false;
    }

    std::string error;

private:
    bool Enter() {
        // The container being opened is included in the count: the 64th level passes, the 65th
        // sets the error and stops the parse.
        if (++depth <= MAX_DEPTH)
            return true;
        error = "nested deeper than " + std::to_string(MAX_DEPTH) + " levels";
        return false;
    }

    nlohmann::detail::json_sax_dom_parser<Document> builder;
    int depth = 0;
};

}  // namespace

template <class Document>
std::optional<Document> Parse(std::string_view text, std::string& error, Comments comments) {
    Document root;
    DepthLimitedBuilder<Document> builder(root);
    bool parsed = false;
    try {
        // The true asks for strict parsing: text left over after the first value is an error.
        parsed = Document::sax_parse(text.begin(), text.end(), &builder,
                                     nlohmann::detail::input_format_t::json, true,
                                     comments == Comments::Allowed);
    } catch (const typename Document::exception& failure) {
        builder.error = failure.what();
    }
    if (!parsed) {
        // A failure that left no message still gives the caller a non-empty error.
        error = builder.error.empty() ? std::string("not JSON") : builder.error;
        return std::nullopt;
    }
    return root;
}

// The template's body is in this file, so a document type used elsewhere has to be instantiated
// here to link.
template std::optional<nlohmann::json> Parse<nlohmann::json>(std::string_view, std::string&,
                                                             Comments);
template std::optional<nlohmann::ordered_json> Parse<nlohmann::ordered_json>(std::string_view,
                                                                             std::string&,
                                                                             Comments);

}  // namespace Engine::BoundedJson
