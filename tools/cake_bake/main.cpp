// Writes the baked cake and piping content below the assets folder:
//   Meshes/Cakes/<Size>/{Body,Board,Shadow,Collider}.mesh.json for three cake sizes,
//   Textures/Cake/{Frosting,Ruffles,Pearls,Rope,Beads,Shells,Shadow}.png and
//   Textures/Piping/{Guide,Band,Stripes,Centre}.png, Meshes/Piping/{Bag,Nozzle,Pencil}.mesh.json
//   for the pastry bag's skins, Meshes/Boxes/{Body,Cap,Strap}.mesh.json for the cake boxes,
//   Brushes/*.json: the shipped nozzles with their width curves.
// Run it again after changing a builder: cake_bake [--assets <folder>]

#include <CLI/CLI.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/AnimationCurve.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderResources.h"
#include "game/render/CakeMeshBuilder.h"
#include "game/tools/piping/BrushTipShapes.h"
#include "tools/cake_bake/BoxMeshes.h"
#include "tools/cake_bake/Pictures.h"

namespace {

namespace fs = std::filesystem;

// The name becomes the size's folder below Meshes/Cakes.
struct NamedShape {
    const char* name;
    Tavi::CakeShape shape;
};

// Creates the folders on the way; that call throws on failure, whereas a failed open or write
// comes back as false. Binary mode keeps "\n" the same on every platform, so the baked files don't
// differ between machines.
bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

// Makes the folder first, as WriteText does, before the PNG is saved into it.
bool WritePicture(const fs::path& file, const Engine::ImageData& image) {
    fs::create_directories(file.parent_path());
    return Engine::ImageFile::SavePng(image, file.string());
}

bool WriteMeshes(const fs::path& assets) {
    const NamedShape shapes[] = {
        {"Small", {.radius = 1.2f, .height = 1.0f}},
        {"Medium", {.radius = 1.5f, .height = 1.2f}},
        {"Large", {.radius = 1.8f, .height = 1.3f}},
    };
    // Results are gathered with &=, which does not short-circuit: after one failed write the
    // remaining files are still attempted. The other writers here do the same.
    bool ok = true;
    for (const NamedShape& s : shapes) {
        const fs::path folder = assets / "Meshes" / "Cakes" / s.name;
        using Tavi::CakeMeshBuilder;
        ok &= WriteText(folder / "Body.mesh.json",
                        Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Body(s.shape)));
        ok &= WriteText(folder / "Board.mesh.json",
                        Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Board(s.shape)));
        ok &= WriteText(folder / "Shadow.mesh.json",
                        Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Shadow(s.shape)));
        ok &= WriteText(folder / "Collider.mesh.json",
                        Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Collider(s.shape)));
    }
    return ok;
}

/// The pastry bag's sleeve with its nozzle at the origin, the pencil, the metal nozzle.
bool WritePastryMeshes(const fs::path& assets) {
    using Tavi::CakeMeshBuilder;
    const fs::path folder = assets / "Meshes" / "Piping";
    // Profile points as radius and height, from the tip upwards. The sleeve is open at the bottom,
    // with radius 0.035 at height 0, and closes on the axis at 1.58.
    const std::vector<Engine::Vector2> sleeve{{0.035f, 0.0f},  {0.06f, 0.12f}, {0.16f, 0.45f},
                                              {0.27f, 0.8f},   {0.32f, 1.05f}, {0.31f, 1.18f},
                                              {0.24f, 1.3f},   {0.12f, 1.37f}, {0.05f, 1.42f},
                                              {0.045f, 1.55f}, {0.0f, 1.58f}};
    // Starts and ends on the axis, which closes both ends. It begins slightly below the origin, so
    // it pokes out of the sleeve's opening.
    const std::vector<Engine::Vector2> nozzle{{0.0f, -0.02f}, {0.03f, -0.02f}, {0.04f, 0.03f},
                                              {0.07f, 0.16f}, {0.072f, 0.2f},  {0.0f, 0.2f}};
    // Tapers to a point at the bottom and keeps a constant radius of 0.11 from 0.3 to 1.45.
    const std::vector<Engine::Vector2> pencil{{0.0f, -0.02f}, {0.03f, 0.06f}, {0.11f, 0.3f},
                                              {0.11f, 1.45f}, {0.09f, 1.5f},  {0.0f, 1.5f}};
    bool ok = true;
    ok &= WriteText(folder / "Bag.mesh.json",
                    Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Lathe(sleeve, 32)));
    ok &= WriteText(folder / "Nozzle.mesh.json",
                    Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Lathe(nozzle, 12)));
    ok &= WriteText(folder / "Pencil.mesh.json",
                    Engine::RenderResources::WriteMesh(*CakeMeshBuilder::Lathe(pencil, 6)));
    return ok;
}

bool WriteBoxMeshes(const fs::path& assets) {
    const fs::path folder = assets / "Meshes" / "Boxes";
    // One default shape for all three meshes, so that lid and ribbons fit the body.
    const CakeBake::BoxShape shape;
    bool ok = WriteText(folder / "Body.mesh.json",
                        Engine::RenderResources::WriteMesh(*CakeBake::BoxBody(shape)));
    ok &= WriteText(folder / "Cap.mesh.json",
                    Engine::RenderResources::WriteMesh(*CakeBake::BoxCap(shape)));
    ok &= WriteText(folder / "Strap.mesh.json",
                    Engine::RenderResources::WriteMesh(*CakeBake::BoxStrap(shape)));
    return ok;
}

bool WritePictures(const fs::path& assets) {
    bool ok = true;
    ok &= WritePicture(assets / "Textures/Cake/Frosting.png", CakeBake::Frosting(128));
    ok &= WritePicture(assets / "Textures/Cake/Ruffles.png", CakeBake::Ruffles(128));
    ok &= WritePicture(assets / "Textures/Cake/Pearls.png", CakeBake::Pearls(128));
    // The rims are twice as wide as high; at 64 pixels a rope twist gets 8 pixels and a shell 16.
    ok &= WritePicture(assets / "Textures/Cake/Rope.png", CakeBake::Rope(64, 32));
    ok &= WritePicture(assets / "Textures/Cake/Beads.png", CakeBake::Beads(64, 32));
    ok &= WritePicture(assets / "Textures/Cake/Shells.png", CakeBake::Shells(64, 32));
    ok &= WritePicture(assets / "Textures/Cake/Shadow.png", CakeBake::Shadow(64));
    // Four rows are enough, since the pulse varies along u alone.
    ok &= WritePicture(assets / "Textures/Piping/Guide.png", CakeBake::GuidePulse(64, 4));
    ok &= WritePicture(assets / "Textures/Piping/Band.png", CakeBake::Solid(4));
    // Two stripes placed evenly about the middle: with 32 rows they fill rows 4 to 11 and 20 to
    // 27.
    ok &= WritePicture(assets / "Textures/Piping/Stripes.png",
                       CakeBake::Bands(4, 32, {{0.12f, 0.37f}, {0.62f, 0.87f}}));
    ok &= WritePicture(assets / "Textures/Piping/Centre.png",
                       CakeBake::Bands(4, 32, {{0.42f, 0.58f}}));
    return ok;
}

// Four decimals, to keep the JSON short. Widening to double comes first, so 0.1f, which is really
// 0.10000000149, is written as 0.1.
double Rounded(float value) {
    return std::round(static_cast<double>(value) * 1e4) / 1e4;
}

nlohmann::ordered_json Rounded(const Engine::Vector2& v) {
    // Two plain numbers in braces become a JSON array [x, y]; the inner calls pick the float
    // overload.
    return {Rounded(v.x), Rounded(v.y)};
}

nlohmann::ordered_json SegmentsJson(const std::vector<Tavi::TipShapeSegment>& segments) {
    // Starting from array() makes an empty list come out as [] instead of null. The same holds for
    // the lists inside each segment and for the keys in CurveJson.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Tavi::TipShapeSegment& segment : segments) {
        nlohmann::ordered_json points = nlohmann::ordered_json::array();
        nlohmann::ordered_json normals = nlohmann::ordered_json::array();
        for (const auto& p : segment.points)
            points.push_back(Rounded(p));
        for (const auto& n : segment.normals)
            normals.push_back(Rounded(n));
        nlohmann::ordered_json uvs = nlohmann::ordered_json::array();
        for (float v : segment.uvs)
            uvs.push_back(Rounded(v));
        // Every inner pair begins with a string, which is how the library knows to build an object
        // rather than nested arrays.
        list.push_back({{"points", points}, {"normals", normals}, {"uvs", uvs}});
    }
    return list;
}

nlohmann::ordered_json CurveJson(const Engine::AnimationCurve& curve) {
    nlohmann::ordered_json keys = nlohmann::ordered_json::array();
    for (const Engine::Keyframe& k : curve.Keys()) {
        keys.push_back({{"time", Rounded(k.time)},
                        {"value", Rounded(k.value)},
                        {"inTangent", Rounded(k.inTangent)},
                        {"outTangent", Rounded(k.outTangent)}});
    }
    // An object with the single member "keys", not a bare list.
    return {{"keys", keys}};
}

// One row of the brush table: `file` names the JSON file and `name` the object inside it. `width`
// is written as the brush's "size" field.
struct BrushContent {
    const char* file;
    const char* name;
    std::vector<Tavi::TipShapeSegment> tip;
    Engine::AnimationCurve width;
    float twist;
};

/// A brush template: one object with the tip and the brush that uses it. Level authors copy
/// the object below a piping step.
bool WriteBrushes(const fs::path& assets) {
    using Engine::AnimationCurve;
    using Engine::Keyframe;
    // Grows from 0.07 to 0.15 in the middle and back. The zero tangents make the curve level at
    // each key, so it has no kink at its widest point.
    const AnimationCurve swell(
        {Keyframe{0, 0.07f, 0, 0}, Keyframe{0.5f, 0.15f, 0, 0}, Keyframe{1, 0.07f, 0, 0}});
    // Variants reuse a tip and change one thing: RoundSwell differs from Round in its width curve,
    // StarTwist from Star in its twist. Ribbon narrows from 0.16 to 0.1.
    const BrushContent brushes[] = {
        {"Round", "Round brush", Tavi::BrushTipShapes::Round(),
         AnimationCurve::Constant(0, 1, 0.1f), 0},
        {"RoundSwell", "Swelling round brush", Tavi::BrushTipShapes::Round(), swell, 0},
        {"Star", "Star brush", Tavi::BrushTipShapes::Star(), AnimationCurve::Constant(0, 1, 0.14f),
         0},
        {"StarTwist", "Twisted star brush", Tavi::BrushTipShapes::Star(),
         AnimationCurve::Constant(0, 1, 0.14f), 1.5f},
        {"Ribbon", "Ribbon brush", Tavi::BrushTipShapes::Ribbon(),
         AnimationCurve::Linear(0, 0.16f, 1, 0.1f), 0},
    };
    bool ok = true;
    for (const BrushContent& b : brushes) {
        nlohmann::ordered_json root;
        root["name"] = b.name;
        // The brush's "tip" field below holds this same 1, which ties it to the tip on its own
        // object. Change both together.
        root["id"] = 1;
        // The explicit array() keeps the components a list, whatever the library would deduce from
        // the nested braces.
        root["components"] = nlohmann::ordered_json::array(
            {{{"type", "Tavi.BrushTip"}, {"fields", {{"segments", SegmentsJson(b.tip)}}}},
             {{"type", "Tavi.Brush"},
              {"fields",
               {{"tip", 1}, {"size", CurveJson(b.width)}, {"twist", Rounded(b.twist)}}}}});
        // Indented by two spaces and ended with a newline, as these templates are meant to be read
        // and copied by hand.
        ok &= WriteText(assets / "Brushes" / (std::string(b.file) + ".json"), root.dump(2) + "\n");
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the cake meshes and the cake and piping pictures"};
    // The build supplies the default folder through this macro; --assets replaces it.
    std::string assets = FROSTING_ASSETS_DIR;
    app.add_option("--assets", assets, "assets folder to write into");
    // Returns from main on a bad argument or --help, before anything is written.
    CLI11_PARSE(app, argc, argv);
    // Here && does stop at the first group that fails, so later groups are skipped. Files written
    // before that stay in place, and the exit code is 1.
    const bool ok = WriteMeshes(assets) && WritePastryMeshes(assets) && WriteBoxMeshes(assets) &&
                    WritePictures(assets) && WriteBrushes(assets);
    std::cout << (ok ? "baked into " : "could not write all of ") << assets << "\n";
    return ok ? 0 : 1;
}
