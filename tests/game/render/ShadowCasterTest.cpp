/*
 * Checks the two shadow casters at two levels. The first fixture builds a caster on a disabled
 * orthographic camera, renders by hand and reads back the global shader values it published. The
 * second puts a caster into a cake scene, renders the screen and compares brightness and a golden
 * image. Casters of one kind share a static render texture, which is why set-up clears both
 * textures. In both fixtures the caster's fields are filled while its object is inactive, and
 * activating the object then wakes it.
 */
#include "game/render/ShadowCaster.h"

#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "game/render/SimpleShadowCaster.h"
#include "tests/engine/render/GoldenImage.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"

namespace Tavi {
namespace {
using namespace Engine;

class ShadowCasterTest : public Engine::Testing::RenderTest {
protected:
    // The render targets are statics that outlive a test. Dropping them here makes the next caster
    // create its own texture instead of inheriting one left by an earlier test.
    void SetUp() override {
        RenderTest::SetUp();
        ShadowCaster::depthTarget().reset();
        SimpleShadowCaster::depthTarget().reset();
    }

    // Builds a camera with a caster of the given kind and returns the caster awake, with its
    // resources made. The object is switched off before the caster is added, so the shader is
    // already assigned when the caster wakes.
    template <class Caster>
    Caster* AddCaster(const Vector3& position) {
        SceneObject* object = SceneObject::Create("Shadow Camera");
        object->GetTransform().SetPosition(position);
        Camera* camera = object->AddComponent<Camera>();
        camera->SetOrthographic(true);
        // The camera stays disabled, so the tests decide when it draws by calling Render
        // themselves.
        camera->SetEnabled(false);
        object->SetActive(false);
        auto* caster = object->AddComponent<Caster>();
        caster->shader = Shader::Find("Tavi/ShadowDepth");
        object->SetActive(true);
        return caster;
    }

    // The product reads from right to left: world to camera space, camera to clip space, then the
    // bias from clip space to texture space. Swapping factors gives a different matrix.
    static Matrix4x4 Expected(const Camera& camera) {
        return ShadowCasterBase::Bias() * camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    }
};

TEST_F(ShadowCasterTest, BiasMapsClipCubeToTextureCube) {
    const Matrix4x4& bias = ShadowCasterBase::Bias();
    // The bias halves a clip coordinate and adds one half: -1 becomes 0, 0 becomes 0.5 and 1
    // becomes 1. Two opposite corners and the centre fix both scale and offset on the three axes.
    for (const Vector3& clip : {Vector3(-1, -1, -1), Vector3(1, 1, 1), Vector3(0, 0, 0)}) {
        const Vector4 t = bias * Vector4(clip, 1);
        EXPECT_EQ(Vector3(t), (clip + Vector3(1)) * 0.5f);
    }
}

TEST_F(ShadowCasterTest, DepthCasterTargetsASharedDepthTexture) {
    auto* caster = AddCaster<ShadowCaster>({0, 0, 0});
    const auto& texture = ShadowCaster::depthTarget();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1024);
    EXPECT_EQ(texture->Height(), 512);
    EXPECT_EQ(texture->DepthBits(), 16);
    EXPECT_EQ(texture->Format(), RenderTextureFormat::Depth);
    EXPECT_EQ(texture->WrapMode(), TextureWrap::Clamp);
    EXPECT_EQ(texture->FilterMode(), TextureFilter::Point);
    // The camera must draw into the very texture held by the static, not into one that merely has
    // the same settings.
    EXPECT_EQ(caster->cam->TargetTexture(), texture);
    EXPECT_EQ(caster->cam->ReplacementShader(), caster->shader);
    EXPECT_EQ(caster->cam->ReplacementTag(), "");
}

TEST_F(ShadowCasterTest, SimpleCasterTargetsASharedColourTexture) {
    auto* caster = AddCaster<SimpleShadowCaster>({0, 0, 0});
    const auto& texture = SimpleShadowCaster::depthTarget();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1024);
    EXPECT_EQ(texture->Height(), 512);
    EXPECT_EQ(texture->DepthBits(), 0);
    EXPECT_EQ(texture->Format(), RenderTextureFormat::ARGB32);
    EXPECT_EQ(texture->FilterMode(), TextureFilter::Bilinear);
    EXPECT_EQ(caster->cam->TargetTexture(), texture);
    // The two kinds differ in format, so they must not share one target.
    EXPECT_NE(texture, ShadowCaster::depthTarget());
}

// The matrix is a single global that the latest render overwrites, so it is read straight after
// each camera draws. The casters stand at different places, and the inequality near the end proves
// that the two matrix checks could tell them apart.
TEST_F(ShadowCasterTest, CastersOfOneKindShareTheTextureAndEachPublishesItsOwnMatrix) {
    auto* first = AddCaster<ShadowCaster>({-3, 0, 0});
    auto* second = AddCaster<ShadowCaster>({4, 1, 0});
    EXPECT_EQ(first->cam->TargetTexture(), second->cam->TargetTexture());
    first->cam->Render();
    EXPECT_EQ(Shader::GetGlobalMatrix("_ShadowMatrix"), Expected(*first->cam));
    second->cam->Render();
    EXPECT_EQ(Shader::GetGlobalMatrix("_ShadowMatrix"), Expected(*second->cam));
    EXPECT_NE(Expected(*first->cam), Expected(*second->cam));
    EXPECT_EQ(Shader::GetGlobalTexture("_ShadowTex"), ShadowCaster::depthTarget());
}

TEST_F(ShadowCasterTest, TextureOfAnotherWidthIsReplacedOnTheNextUpdate) {
    auto* caster = AddCaster<ShadowCaster>({0, 0, 0});
    // Height, depth bits and format match what the caster makes; the width of 512 instead of 1024
    // is the one difference, so it alone must trigger the replacement.
    auto wrong = std::make_shared<RenderTexture>(512, 512, 16, RenderTextureFormat::Depth);
    ShadowCaster::depthTarget() = wrong;
    caster->UpdateResources();
    EXPECT_NE(ShadowCaster::depthTarget(), wrong);
    EXPECT_EQ(ShadowCaster::depthTarget()->Width(), 1024);
    // Replacing the static is not enough: the camera has to be pointed at the new texture as well.
    EXPECT_EQ(caster->cam->TargetTexture(), ShadowCaster::depthTarget());
}

TEST_F(ShadowCasterTest, PublishedValuesFollowTheStrengthAndBias) {
    // Half the strength reaches the shaders. For strength 0.5 the depth caster publishes 1 - 0.25
    // = 0.75 and the simple one 0.25; strength 1 gives 0.5 for both, and strength 0 gives 1 and 0.
    struct Case {
        float strength;
        float oneMinus;
        float simple;
    };
    for (const Case& c : {Case{0.5f, 0.75f, 0.25f}, Case{1.0f, 0.5f, 0.5f}, Case{0, 1, 0}}) {
        auto* depth = AddCaster<ShadowCaster>({0, 0, 0});
        depth->shadowStrength = c.strength;
        depth->shadowBias = 0.01f;
        depth->cam->Render();
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_OneMinusShadowStrength"), c.oneMinus);
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_ShadowBias"), 0.01f);
        auto* simple = AddCaster<SimpleShadowCaster>({0, 0, 0});
        simple->shadowStrength = c.strength;
        simple->cam->Render();
        EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_ShadowStrength"), c.simple);
    }
}

TEST_F(ShadowCasterTest, DisabledCasterPublishesNothing) {
    auto* caster = AddCaster<ShadowCaster>({0, 0, 0});
    // The caster has already woken and set up its camera, so the render itself still happens; what
    // must stay away is the publishing. The globals then read as null and 0.
    caster->SetEnabled(false);
    caster->cam->Render();
    EXPECT_EQ(Shader::GetGlobalTexture("_ShadowTex"), nullptr);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat("_OneMinusShadowStrength"), 0.0f);
}

// Renders a whole cake scene with a caster on its shadow camera. A test assigns the scene first,
// then attaches the caster, then checks the picture.
class ShadowSceneTest : public ShadowCasterTest {
protected:
    /// Mean brightness of a few pixels around where a world point shows.
    static float Brightness(const Texture2D& image, const Camera& view, const Vector3& world) {
        // The point is projected to a pixel and the three by three block around it is averaged, so
        // a single noisy pixel weighs one ninth. The point must lie at least one pixel inside the
        // image.
        const Vector3 p = view.WorldToScreenPoint(world);
        float sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const Color c =
                    image.GetPixel(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
                sum += (c.r + c.g + c.b) / 3.0f;
            }
        }
        return sum / 9.0f;
    }

    /// Board points on the light's side and on the far side of the cake.
    void ExpectShadowBehindTheCake(const std::string& golden) {
        Engine::Testing::UseHeadlessScreen(180, 240);
        auto image = RenderScreen();
        Vector3 away = scene.light->GetTransform().Forward();
        // Dropping the height leaves the direction along the board in which the shadow falls.
        away.y = 0;
        away = Vectors::Normalized(away);
        const Vector3 shadowed = Vector3(0, 0.15f, 0) + away * 1.9f;
        // Swapping x and z with one sign changed turns the direction by a quarter: (1, 0, 0)
        // becomes (0, 0, -1). This point is as far from the centre as the shadowed one but off to
        // the side of the shadow.
        const Vector3 lit = Vector3(0, 0.15f, 0) + Vector3(away.z, 0, -away.x) * 1.9f;
        // The shadowed spot must be more than 15 percent darker: with a lit value of 0.8 it has to
        // stay below 0.68.
        EXPECT_LT(Brightness(*image, *scene.view, shadowed),
                  Brightness(*image, *scene.view, lit) * 0.85f);
        EXPECT_TRUE(Engine::Testing::MatchesGolden(*image, golden));
    }

    /// Authored as a template would be: fields first, then the caster wakes up.
    template <class Caster>
    void Attach(const char* shader, float strength) {
        SceneObject& object = scene.shadowCamera->GetSceneObject();
        // Waking the caster before its shader and strength are set would let it start with default
        // fields.
        object.SetActive(false);
        auto* caster = object.AddComponent<Caster>();
        caster->shader = Shader::Find(shader);
        caster->shadowStrength = strength;
        object.SetActive(true);
    }

    Engine::Testing::CakeScene scene;
};

TEST_F(ShadowSceneTest, CakeCastsADepthShadowOnTheBoard) {
    scene = Engine::Testing::BuildCakeScene("Tavi/LitShadowed", "Tavi/LitShadowed");
    Attach<ShadowCaster>("Tavi/ShadowDepth", 0.5f);
    ExpectShadowBehindTheCake("shadow_depth_cake");
}

TEST_F(ShadowSceneTest, CakeCastsASimpleShadowOnTheBoard) {
    // The colour map has no depth: only the cake draws into it and only the board receives.
    scene = Engine::Testing::BuildCakeScene("Lit", "Tavi/LitSimpleShadowed");
    // A mask with bit 8 alone limits the shadow camera to that one layer.
    scene.shadowCamera->SetCullingMask(1u << 8);
    Attach<SimpleShadowCaster>("Tavi/SimpleShadow", 1.0f);
    ExpectShadowBehindTheCake("shadow_simple_cake");
}

}  // namespace
}  // namespace Tavi
