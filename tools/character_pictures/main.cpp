// Renders the picture of every character of the catalogue (ShopData.json): the game's pastry
// bag wearing the character's skin, tinted with its cream colour, lit as in the game, on a
// transparent ground. Each picture goes to Sprites/<image>.png, the path the catalogue names,
// so a new character needs only its catalogue line and its skin.
// Run it again after changing a skin or the catalogue: character_pictures [--assets <folder>]

#include <CLI/CLI.hpp>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/platform/HeadlessContext.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "game/tools/piping/PastryBag.h"
#include "game/tools/piping/PipingComponents.h"

namespace {

namespace fs = std::filesystem;

constexpr int SIZE = 256;
constexpr float FRAME = 1.0f / 60.0f;
// Long enough for the bag to lift, stop spinning and settle its soft sleeve.
constexpr int SETTLE_FRAMES = 90;

struct Character {
    std::string id;
    std::string image;
    std::string skin;
    Engine::Color color;
};

Engine::Color ParseColor(const std::string& hex) {
    const auto channel = [&hex](std::size_t at) {
        return hex.size() >= at + 2 ? std::stoi(hex.substr(at, 2), nullptr, 16) / 255.0f : 1.0f;
    };
    if (hex.size() < 7 || hex[0] != '#')
        return {1.0f, 137.0f / 255.0f, 0.0f, 1.0f};
    return {channel(1), channel(3), channel(5), 1.0f};
}

std::vector<Character> ReadCatalogue(const fs::path& file) {
    std::ifstream in(file);
    const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
    std::vector<Character> characters;
    if (!root.is_object() || !root.contains("characterSkins"))
        return characters;
    for (const nlohmann::json& entry : root["characterSkins"]) {
        characters.push_back({entry.value("id", ""), entry.value("image", ""),
                              entry.value("name", ""), ParseColor(entry.value("color", ""))});
    }
    return characters;
}

/// The stage: a camera looking slightly down at the bag, a key light and a fill light.
Engine::Camera& MakeStage() {
    Engine::SceneObject* camera = Engine::SceneObject::Create("Camera");
    camera->GetTransform().SetLocalPosition({0.0f, 1.9f, -3.7f});
    camera->GetTransform().SetLocalEulerAngles({8.0f, 0.0f, 0.0f});
    auto* lens = camera->AddComponent<Engine::Camera>();
    lens->SetFieldOfView(30.0f);
    lens->SetClearFlags(Engine::CameraClearFlags::SolidColor);
    lens->SetBackgroundColor({0, 0, 0, 0});
    lens->SetEnabled(false);
    Engine::SceneObject* key = Engine::SceneObject::Create("Key light");
    key->GetTransform().SetLocalEulerAngles({40.0f, -30.0f, 0.0f});
    key->AddComponent<Engine::Light>()->SetIntensity(1.05f);
    return *lens;
}

bool Render(Engine::Camera& camera, const fs::path& file) {
    auto target = std::make_shared<Engine::RenderTexture>(SIZE, SIZE, 24);
    camera.SetTargetTexture(target);
    camera.Render();
    camera.SetTargetTexture(nullptr);
    Engine::Texture2D picture(SIZE, SIZE, false);
    picture.ReadPixels(*target, Engine::Rect{0, 0, float(SIZE), float(SIZE)});
    fs::create_directories(file.parent_path());
    return Engine::ImageFile::SavePng(picture.ToImage(), file.string());
}

bool Picture(Engine::World& world, Engine::Camera& camera, const Character& character,
             const fs::path& assets) {
    const auto bagSource = Engine::Resources::Load<Engine::Template>("PastryBag");
    if (!bagSource)
        return false;
    // The bag hovers over a work plane laid flat, as over the top of a cake.
    Engine::SceneObject* table = Engine::SceneObject::Create("Table");
    table->GetTransform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* bag = Engine::Instantiate<Tavi::PastryBag>(bagSource, &table->GetTransform());
    if (!bag) {
        Engine::Destroy(table);
        return false;
    }
    bag->Init(character.skin.empty() ? Tavi::PastryBag::DEFAULT_SKIN : character.skin);
    bag->Begin(table->GetTransform(), {0.0f, 0.0f}, character.color, 0.0f, false);
    for (int i = 0; i < SETTLE_FRAMES; ++i)
        world.Tick(FRAME);
    const bool ok = Render(camera, assets / "Sprites" / (character.image + ".png"));
    Engine::Destroy(table);
    world.Tick(FRAME);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Renders the shop's character pictures from their skins"};
    std::string assets = FROSTING_ASSETS_DIR;
    app.add_option("--assets", assets, "assets folder to read from and write into");
    CLI11_PARSE(app, argc, argv);

    auto context = Engine::HeadlessContext::Create(SIZE, SIZE);
    if (!context) {
        std::cerr << "character_pictures: no headless graphics context\n";
        return 1;
    }
    Engine::Screen::SetSurface({SIZE, SIZE, context->Dpi(), context->ScreenFramebuffer()});
    Engine::Resources::SetRoot(assets);
    Engine::RegisterRenderContent();
    Engine::RegisterPhysicsComponents();
    Tavi::RegisterPipingComponents();

    Engine::World world;
    Engine::RenderSystem::Install(world);
    Engine::Camera& camera = MakeStage();
    const std::vector<Character> characters = ReadCatalogue(fs::path(assets) / "ShopData.json");
    int written = 0;
    for (const Character& character : characters) {
        if (character.image.empty() || !Picture(world, camera, character, assets)) {
            std::cerr << "character_pictures: no picture of '" << character.id << "'\n";
            continue;
        }
        ++written;
    }
    std::cout << "character_pictures: " << written << " of " << characters.size()
              << " pictures below " << assets << "/Sprites\n";
    return written == static_cast<int>(characters.size()) && written > 0 ? 0 : 1;
}
