// Drawing for real on the headless context: clears, winding, depth, layers, sorting and
// render targets, checked on read-back pixels.

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Engine::Testing {
namespace {

class RenderingTest : public RenderTest {};

// On the 64 by 64 screen this is pixel (32, 32), just past the exact middle because the size is
// even.
Color32 Center(const Texture2D& t) {
    return t.GetPixel32(t.Width() / 2, t.Height() / 2);
}

TEST_F(RenderingTest, CameraClearsToItsBackgroundColour) {
    AddOrthoCamera(1.0f, Color(1, 0, 0, 1));
    auto screen = RenderScreen();
    // ASSERT stops at the first wrong pixel, so a failed clear gives one message instead of up to
    // 4096.
    for (const Color32& p : screen->GetPixels32())
        ASSERT_EQ(p, Color32(255, 0, 0, 255));
}

TEST_F(RenderingTest, TriangleListedClockwiseOnScreenFacesTheCamera) {
    AddOrthoCamera(1.0f);
    struct Case {
        std::vector<int> triangle;
        bool visible;
    };
    // Vertices: bottom-left, top, bottom-right as seen by a camera looking along +Z.
    const Vector3 vertices[] = {{-0.8f, -0.8f, 0}, {0, 0.8f, 0}, {0.8f, -0.8f, 0}};
    // Order 0, 1, 2 goes bottom-left, top, bottom-right, which is clockwise on screen and is
    // drawn. Order 0, 2, 1 is the same triangle seen from behind, so it is culled and the centre
    // keeps the background.
    for (const Case& c : {Case{{0, 1, 2}, true}, Case{{0, 2, 1}, false}}) {
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(c.triangle);
        SceneObject* object = AddUnlitObject(mesh, Color::Green(), {0, 0, 0});
        auto screen = RenderScreen();
        EXPECT_EQ(Center(*screen) == Color32(0, 255, 0, 255), c.visible)
            << "triangle " << c.triangle[0] << c.triangle[1] << c.triangle[2];
        // The visible triangle must be gone before the second case, or its green would still cover
        // the centre where nothing is expected.
        DestroyImmediate(object);
    }
}

TEST_F(RenderingTest, NearerOpaqueObjectHidesFartherOneWhateverTheOrder) {
    Camera* camera = AddOrthoCamera(1.0f);
    // From z = -10 the blue quad is 10 units away and the red one 12. Red is created last, so
    // painting in creation order without a depth test would leave red in the centre.
    camera->GetTransform().SetPosition({0, 0, -10});
    AddUnlitObject(MakeQuad(1.0f), Color::Blue(), {0, 0, 0});
    AddUnlitObject(MakeQuad(1.0f), Color::Red(), {0, 0, 2});
    EXPECT_EQ(Center(*RenderScreen()), Color32(0, 0, 255, 255));
}

TEST_F(RenderingTest, CullingMaskSkipsLayersItDoesNotHold) {
    Camera* camera = AddOrthoCamera(1.0f);
    SceneObject* object = AddUnlitObject(MakeQuad(1.0f), Color::Red(), {0, 0, 0});
    object->SetLayer(5);
    // Layer 5 is bit 5 of the mask. The complement holds all layers but that one, so the quad
    // vanishes; the next mask holds that layer alone and brings it back.
    camera->SetCullingMask(~(1u << 5));
    EXPECT_EQ(Center(*RenderScreen()), Color32(0, 0, 0, 255));
    camera->SetCullingMask(1u << 5);
    EXPECT_EQ(Center(*RenderScreen()), Color32(255, 0, 0, 255));
}

TEST_F(RenderingTest, SpritesBlendInSortingOrderNotCreationOrder) {
    AddOrthoCamera(1.0f, Color::White());
    auto sprite = MakeSolidSprite(100);
    // The top sprite is created first but has the higher sorting order. Drawn in creation order,
    // the opaque blue would cover it completely.
    SceneObject* top = SceneObject::Create("Top");
    auto* topRenderer = top->AddComponent<SpriteRenderer>();
    topRenderer->SetSprite(sprite);
    topRenderer->SetColor(Color(1, 0, 0, 0.5f));
    topRenderer->SetSortingOrder(2);
    SceneObject* bottom = SceneObject::Create("Bottom");
    auto* bottomRenderer = bottom->AddComponent<SpriteRenderer>();
    bottomRenderer->SetSprite(sprite);
    bottomRenderer->SetColor(Color(0, 0, 1, 1));
    bottomRenderer->SetSortingOrder(1);
    // Red is 0.5 * 255 + 0.5 * 0 = 127.5 and blue is 0.5 * 0 + 0.5 * 255 = 127.5. The tolerance of
    // 2 allows for rounding either way.
    const Color32 c = Center(*RenderScreen());
    // Half red over opaque blue.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_NEAR(c.b, 127, 2);
}

TEST_F(RenderingTest, RenderTargetClearedToWhiteReadsBackOpaqueWhite) {
    auto target = std::make_shared<RenderTexture>(1024, 1024, 0);
    target->SetWrapMode(TextureWrap::Repeat);
    Camera* camera = AddOrthoCamera(0.5f);
    // With no clear, the sheet is the sole source of white in the target, so the read-back tests
    // the drawn pixels and not a clear colour.
    camera->SetClearFlags(CameraClearFlags::Nothing);
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);
    // Clear by drawing a white sheet once, as painting rigs do.
    SceneObject* sheet = SceneObject::Create("Sheet");
    auto* renderer = sheet->AddComponent<SpriteRenderer>();
    renderer->SetSprite(MakeSolidSprite(100));
    renderer->SetColor(Color::White());
    // The camera is disabled and no frame is ticked here, so this explicit call does the drawing.
    camera->Render();
    sheet->SetActive(false);

    Texture2D readBack(1024, 1024);
    readBack.ReadPixels(*target, Rect{0, 0, 1024, 1024});
    for (const Color32& p : readBack.GetPixels32())
        ASSERT_EQ(p, Color32(255, 255, 255, 255));
}

TEST_F(RenderingTest, DisabledCameraRendersOnlyWhenAsked) {
    auto target = std::make_shared<RenderTexture>(8, 8, 16);
    Camera* camera = AddOrthoCamera(1.0f, Color::Green());
    camera->SetTargetTexture(target);
    camera->SetEnabled(false);
    RenderScreen();
    Texture2D readBack(8, 8);
    readBack.ReadPixels(*target, Rect{0, 0, 8, 8});
    // Nothing has been drawn into the target yet, so its content is not fixed; the test can just
    // require that it is not the camera's green.
    EXPECT_NE(readBack.GetPixel32(4, 4), Color32(0, 255, 0, 255));
    camera->Render();
    readBack.ReadPixels(*target, Rect{0, 0, 8, 8});
    EXPECT_EQ(readBack.GetPixel32(4, 4), Color32(0, 255, 0, 255));
}

TEST_F(RenderingTest, PostRenderCallbackRunsAfterEachRenderOfItsCamera) {
    Camera* camera = AddOrthoCamera(1.0f);
    int calls = 0;
    // The callback captures locals by reference, so it must not run after this test's scope ends.
    // The returned id is what removes it.
    const int id = camera->AddPostRenderCallback([&](Camera& c) {
        EXPECT_EQ(&c, camera);
        ++calls;
    });
    RenderScreen();
    camera->Render();
    // One call comes from the frame in RenderScreen and one from the explicit Render. The frame
    // after the removal must leave the count at 2.
    EXPECT_EQ(calls, 2);
    camera->RemovePostRenderCallback(id);
    RenderScreen();
    EXPECT_EQ(calls, 2);
}

TEST_F(RenderingTest, MultisampledScreenReadsBackWithBlendedEdges) {
    struct Case {
        int samples;
        bool blendedEdge;
    };
    const Vector3 vertices[] = {{-0.9f, -0.9f, 0}, {0.3f, 0.9f, 0}, {0.9f, -0.9f, 0}};
    for (const Case& c : {Case{0, false}, Case{4, true}}) {
        UseHeadlessScreen(64, 64, c.samples);
        AddOrthoCamera(1.0f);
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices(vertices);
        mesh->SetTriangles(std::vector<int>{0, 1, 2});
        SceneObject* object = AddUnlitObject(mesh, Color::Green(), {0, 0, 0});
        auto screen = RenderScreen();
        // Counts pixels whose green is neither background nor full. Without multisampling a pixel
        // is covered or not, so none qualify; with four samples, a pixel with two covered resolves
        // to about 128.
        int between = 0;
        for (const Color32& p : screen->GetPixels32()) {
            if (p.g > 0 && p.g < 255)
                ++between;
        }
        // The slanted edges cross about a hundred pixels; covered parts of them are mixed.
        EXPECT_EQ(between > 20, c.blendedEdge) << c.samples << " samples: " << between;
        EXPECT_EQ(Center(*screen), Color32(0, 255, 0, 255)) << c.samples << " samples";
        DestroyImmediate(object);
    }
    // The screen outlives this test, so multisampling is switched off again for whatever uses the
    // context next.
    UseHeadlessScreen(64, 64);
}

}  // namespace
}  // namespace Engine::Testing
