// path_import: SVG path data (or a <path> of an SVG file) to the svgPoints and svgCommands
// of a BezierPath, printed as JSON to paste into a level template.

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tools/path_import/OutlinePlacement.h"
#include "tools/path_import/SvgDocument.h"
#include "tools/path_import/SvgPathParser.h"
#include "tools/path_import/TemplateFields.h"

namespace {

struct Options {
    std::string pathData;
    std::string svgFile;
    std::string id;
    // The command line fills scale and center directly; flipY is derived from keepY once parsing
    // is done.
    PathImport::OutlinePlacement placement;
    bool keepY = false;
    bool compact = false;
};

// Binary mode hands over the bytes without newline translation. When the file can't be opened,
// text is left untouched.
bool ReadFile(const std::string& name, std::string& text) {
    std::ifstream file(name, std::ios::binary);
    if (!file) {
        return false;
    }
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

// Path data from the command line, an SVG file or standard input.
bool FindPathData(const Options& options, std::string& data) {
    // Path data given as an argument wins: svgFile and id are then ignored.
    if (!options.pathData.empty()) {
        data = options.pathData;
        return true;
    }
    // With neither source given, this reads standard input to its end, so the tool can sit in a
    // pipe.
    if (options.svgFile.empty()) {
        data.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::string svg;
    if (!ReadFile(options.svgFile, svg)) {
        std::cerr << "path_import: cannot read " << options.svgFile << "\n";
        return false;
    }
    const auto element = PathImport::SvgDocument::FindPath(svg, options.id);
    if (!element) {
        std::cerr << "path_import: no <path> with path data"
                  << (options.id.empty() ? "" : " and id \"" + options.id + "\"") << " in "
                  << options.svgFile << "\n";
        return false;
    }
    // Only a warning, sent to standard error so that standard output still holds nothing but JSON.
    if (element->hasTransform) {
        std::cerr << "path_import: warning: the path's transform attribute is not applied\n";
    }
    data = element->data;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    CLI::App app{"Turns SVG path data into the svgPoints and svgCommands of a BezierPath."};
    app.add_option("path-data", options.pathData, "SVG path data, e.g. \"M 0 0 C 1 2 3 4 5 6 Z\"");
    app.add_option("--svg", options.svgFile, "read the path data of a <path> in this SVG file")
        ->check(CLI::ExistingFile);
    app.add_option("--id", options.id, "with --svg: the id of the <path> to read");
    // Zero and negative scales are rejected here, so scaling can neither collapse the drawing nor
    // mirror it.
    app.add_option("--scale", options.placement.scale, "game units per drawing unit")
        ->check(CLI::PositiveNumber);
    app.add_flag("--keep-y", options.keepY, "keep SVG's downward y instead of flipping it up");
    app.add_flag("--center", options.placement.center,
                 "move the centre of the drawing's bounding box to the origin");
    app.add_flag("--compact", options.compact, "print the JSON on one line");
    // The macro returns from main on --help or a bad argument, so the code below sees only
    // accepted options.
    CLI11_PARSE(app, argc, argv);
    // Has to follow the parse, which sets keepY. Without --keep-y the drawing is flipped.
    options.placement.flipY = !options.keepY;

    std::string data;
    if (!FindPathData(options, data)) {
        return 1;
    }
    auto result = PathImport::SvgPathParser::Parse(data);
    if (!result.Ok()) {
        // The parser was given only the path data, so with --svg the offset does not count from
        // the start of the file.
        std::cerr << "path_import: " << result.error << " at offset " << result.errorOffset << "\n";
        return 1;
    }
    // Must come before printing, since ToJson writes the outline just as it stands after
    // placement.
    if (!options.placement.Apply(result.outline)) {
        std::cerr << "path_import: coordinates out of range once scaled\n";
        return 1;
    }
    // Reached only when every step succeeded; a failure leaves standard output empty and returns
    // 1.
    std::cout << PathImport::TemplateFields::ToJson(result.outline, options.compact ? -1 : 2)
              << "\n";
    return 0;
}
