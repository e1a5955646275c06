// Writes the baked cake and piping content below the assets folder:
//   Meshes/Cakes/<Size>/{Body,Board,Shadow,Collider}.mesh.json for three cake sizes,
//   Textures/Cake/{Frosting,Rope,Shadow}.png and Textures/Piping/{Guide,Band,Stripes,Centre}.png.
// Run it again after changing a builder: cake_bake [--assets <folder>]

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "engine/render/ImageFile.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderResources.h"
#include "game/render/CakeMeshBuilder.h"
#include "tools/cake_bake/Pictures.h"

namespace {

namespace fs = std::filesystem;

struct NamedShape {
    const char* name;
    Tavi::CakeShape shape;
};

bool WriteText(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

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

bool WritePictures(const fs::path& assets) {
    bool ok = true;
    ok &= WritePicture(assets / "Textures/Cake/Frosting.png", CakeBake::Frosting(128));
    ok &= WritePicture(assets / "Textures/Cake/Rope.png", CakeBake::Rope(64, 32));
    ok &= WritePicture(assets / "Textures/Cake/Shadow.png", CakeBake::Shadow(64));
    ok &= WritePicture(assets / "Textures/Piping/Guide.png", CakeBake::GuidePulse(64, 4));
    ok &= WritePicture(assets / "Textures/Piping/Band.png", CakeBake::Solid(4));
    ok &= WritePicture(assets / "Textures/Piping/Stripes.png",
                       CakeBake::Bands(4, 32, {{0.12f, 0.37f}, {0.62f, 0.87f}}));
    ok &= WritePicture(assets / "Textures/Piping/Centre.png",
                       CakeBake::Bands(4, 32, {{0.42f, 0.58f}}));
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Bakes the cake meshes and the cake and piping pictures"};
    std::string assets = FROSTING_ASSETS_DIR;
    app.add_option("--assets", assets, "assets folder to write into");
    CLI11_PARSE(app, argc, argv);
    const bool ok = WriteMeshes(assets) && WritePictures(assets);
    std::cout << (ok ? "baked into " : "could not write all of ") << assets << "\n";
    return ok ? 0 : 1;
}
