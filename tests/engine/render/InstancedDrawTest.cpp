// Opaque copies of a mesh with an instancing material go out in one call per mesh and material
// values: the picture must be the one the renderer-by-renderer pass draws, pixel for pixel,
// whatever else shares the scene.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

// Builds a pile of small lit pieces, renders it through RenderCamera_Literal and then through
// RenderCamera, and counts the pixels in which the two captures differ. The flags of a Scene
// choose what disturbs the pile, Build turns them into objects, Draw renders and reads the screen
// back, and Clear destroys the objects before the next scene is built. Both renders must see the
// same objects and camera, so nothing may change between them; made and camera carry that state
// from Build to Clear.
constexpr int SIZE = 160;
// Build clears bit 5 of the camera's culling mask, so a piece on this layer exists in the scene
// but belongs in neither picture.
constexpr int HIDDEN_LAYER = 5;

/// What shares the scene with the pile of copies.
struct Scene {
    std::string name;
    int pieces = 0;
    /// Pieces alternate between a cube and a quad.
    bool twoMeshes = false;
    /// Every fifth piece's texture is shifted, so it cannot share the others' call.
    bool shiftedTextures = false;
    /// Every seventh piece's material does not allow instancing.
    bool plainPieces = false;
    /// A half-transparent quad over the pile and a plain opaque block inside it.
    bool otherDraws = false;
    /// Every third piece is on a layer the camera does not draw.
    bool hiddenLayer = false;
};

class InstancedDrawTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseHeadlessScreen(SIZE, SIZE);
    }

    // Expects made to be empty, or the pieces of an earlier scene would be drawn as well. The
    // generator is seeded with the same number on each call and the flags consume no random
    // numbers, so piece i has the same place, turn and size in each scene that contains it.
    void Build(const Scene& scene) {
        SceneObject* eye = SceneObject::Create("Camera");
        eye->GetTransform().SetPosition({0, 4, -4});
        eye->GetTransform().SetEulerAngles({45, 0, 0});
        made.push_back(eye);
        camera = eye->AddComponent<Camera>();
        camera->SetBackgroundColor(Color(0.2f, 0.3f, 0.4f, 1));
        camera->SetCullingMask(~(1u << HIDDEN_LAYER));
        SceneObject* sun = SceneObject::Create("Light");
        sun->GetTransform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        made.push_back(sun);

        auto shared = std::make_shared<Material>(Shader::Find("Lit"));
        shared->SetEnableInstancing(true);
        shared->SetMainTexture(MakeChecker(8, 2, Color::White(), Color(0.7f, 0.7f, 0.7f, 1)));
        const auto cube = MeshPrimitives::Cube(1);
        const auto quad = MakeQuad(1);
        std::mt19937 random(11);
        std::uniform_real_distribution<float> spread(-1.5f, 1.5f);
        std::uniform_real_distribution<float> unit(0, 1);
        for (int i = 0; i < scene.pieces; ++i) {
            SceneObject* piece = SceneObject::Create("Piece");
            made.push_back(piece);
            Transform& t = piece->GetTransform();
            t.SetPosition({spread(random), spread(random) * 0.2f, spread(random)});
            t.SetEulerAngles({unit(random) * 360, unit(random) * 360, unit(random) * 360});
            t.SetLocalScale({0.1f + unit(random) * 0.3f, 0.05f + unit(random) * 0.1f,
                             0.1f + unit(random) * 0.2f});
            const bool quadPiece = scene.twoMeshes && i % 2 == 1;
            piece->AddComponent<MeshFilter>()->SetSharedMesh(quadPiece ? quad : cube);
            auto* renderer = piece->AddComponent<MeshRenderer>();
            renderer->SetSharedMaterial(shared);
            // The colour, offset and instancing flag are set through the renderer's Material() and
            // not on shared, because they are meant for this piece alone. The check for more than
            // 100 colours relies on the pieces differing.
            const auto own = renderer->Material();
            own->SetColor(Color(unit(random), unit(random), unit(random), 1));
            if (scene.shiftedTextures && i % 5 == 0)
                own->SetMainTextureOffset({0.25f, 0});
            // Of 300 pieces 43 are plain, and nine of those (0, 35, ... 280) have a shifted
            // texture too, so the two exceptions are also tried together.
            if (scene.plainPieces && i % 7 == 0)
                own->SetEnableInstancing(false);
            // With 300 pieces this hides 100 and leaves 200 in view.
            if (scene.hiddenLayer && i % 3 == 0)
                piece->SetLayer(HIDDEN_LAYER);
        }
        if (scene.otherDraws) {
            SceneObject* block = SceneObject::Create("Block");
            made.push_back(block);
            block->GetTransform().SetLocalScale({1, 0.3f, 0.6f});
            block->AddComponent<MeshFilter>()->SetSharedMesh(cube);
            block->AddComponent<MeshRenderer>()->SetSharedMaterial(
                std::make_shared<Material>(Shader::Find("Lit")));
            // The veil has the camera's 45 degree tilt, so it faces the view squarely. At alpha
            // 0.5 it mixes with what is already behind it, so drawing the pile after it instead of
            // before it would change pixels.
            SceneObject* veil = AddUnlitObject(MakeQuad(2), Color::White(), {0.5f, 1, -1});
            made.push_back(veil);
            veil->GetTransform().SetEulerAngles({45, 0, 0});
            auto glass = std::make_shared<Material>(Shader::Find("Unlit/Transparent"));
            glass->SetColor(Color(1, 0.8f, 0.2f, 0.5f));
            veil->GetComponent<MeshRenderer>()->SetSharedMaterial(glass);
        }
    }

    // Emptying the list keeps a later Clear from destroying the same objects twice. The camera
    // pointer is stale from here until the next Build, so Draw must not be called in between.
    void Clear() {
        for (SceneObject* object : made)
            DestroyImmediate(object);
        made.clear();
    }

    std::vector<Color32> Draw(void (*render)(Camera&)) {
        render(*camera);
        return RenderSystem::CaptureScreen()->GetPixels32();
    }

    Camera* camera = nullptr;
    std::vector<SceneObject*> made;
};

TEST_F(InstancedDrawTest, DrawsTheSamePixelsAsOneCallPerRenderer) {
    // Without an instanced program both renders could take the same path, and equal pictures would
    // prove nothing.
    ASSERT_NE(Shader::Find("Lit")->InstancedProgram(), nullptr);
    // The flags are filled in by position, in the order of Scene's fields: the third scene sets
    // the first three, the fourth only the last two. A field inserted between them would shift
    // their meaning.
    const Scene scenes[] = {
        {"one mesh", 400},
        {"two meshes", 400, true},
        {"shifted textures and plain pieces", 300, true, true, true},
        {"other draws and a hidden layer", 300, false, false, false, true, true},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        Build(scene);
        const std::vector<Color32> plain = Draw(&RenderSystem::RenderCamera_Literal);
        const std::vector<Color32> instanced = Draw(&RenderSystem::RenderCamera);
        // The loop below indexes both pictures by the size of plain, so a size mismatch has to end
        // the test first.
        ASSERT_EQ(instanced.size(), plain.size());
        int differing = 0;
        for (std::size_t i = 0; i < plain.size(); ++i)
            differing += instanced[i] == plain[i] ? 0 : 1;
        EXPECT_EQ(differing, 0);
        // The pile is there, in its many colours.
        std::set<std::uint32_t> colours;
        // Red, green and blue are packed into one number without alpha, so {255, 128, 0} becomes
        // 0xFF8000. Two blank pictures would also match each other; counting distinct colours
        // rules that out.
        for (const Color32& p : instanced)
            colours.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
        EXPECT_GT(colours.size(), 100u);
        Clear();
    }
}

}  // namespace
}  // namespace Engine::Testing
