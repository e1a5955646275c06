// Shaders as content files: the render state, the defaults and the GLSL stages with their
// included chunks, drawn for real; a missing file, a malformed include or an include cycle
// draws in the error colour after one warning.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContent.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLoader.h"
#include "engine/serialize/Resources.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/engine/render/TestScenes.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

// Neither u_MatrixMVP nor a_Position is declared here, and the fragment texts use o_Color the same
// way, so the engine has to supply these declarations when it builds the stages.
constexpr const char* VERTEX = "void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }";
const Color32 MAGENTA(255, 0, 255, 255);

// Writes a small set of shared stages and chunks into a temporary resource root. A test adds its
// own fragment and shader files, finds the shader by name, and draws it with Draw to check the
// compiled result.
class ShaderLoaderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        RegisterRenderContent();
        Resources::SetRoot(folder.Path());
        Write("Shaders/Test/Plain.vert", VERTEX);
        // Either stage may include it; only the fragment stage gets the colour.
        Write("Shaders/Test/Tint.glsl", R"(#ifdef FRAGMENT_STAGE
uniform vec4 _Tint;
vec4 Tint() { return _Tint; }
#endif
)");
        // A file that includes both this chunk and Tint.glsl reaches Tint.glsl twice, the case in
        // which a chunk pasted twice would define Tint() twice and fail to compile.
        Write("Shaders/Test/Twice.glsl", "#include \"Test/Tint.glsl\"\n");
    }
    void TearDown() override {
        Resources::SetRoot(FROSTING_ASSETS_DIR);
        // Cleared after the root has moved back, so content cached from the temporary folder is
        // not served to later tests.
        Resources::ClearCache();
    }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    }
    /// A shader file of that name drawing the fragment file `fragment`.
    void WriteShader(const std::string& name, const std::string& fragment,
                     const std::string& more = "") {
        // The extra text is spliced in before the closing brace, so it must be empty or start with
        // a comma, as in , "cull": "Off".
        Write("Shaders/" + name + ".shader.json",
              R"({"vertex": "Test/Plain.vert", "fragment": ")" + fragment + "\"" + more + "}");
    }

    // Leaves its camera and quad in the world, so a second call in one test would draw over the
    // first quad; the tests here call it once each.
    Color32 Draw(const std::shared_ptr<Shader>& shader) {
        AddOrthoCamera(1.0f);
        SceneObject* quad = SceneObject::Create("Quad");
        quad->AddComponent<MeshFilter>()->SetSharedMesh(MakeQuad(1.5f));
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>(shader));
        auto screen = RenderScreen();
        return screen->GetPixel32(screen->Width() / 2, screen->Height() / 2);
    }

    ::Testing::TempFolder folder;
};

TEST_F(ShaderLoaderTest, AShaderFileGivesStateDefaultsAndStagesWithTheirChunks) {
    // The second include is indented and leads back to Tint.glsl through Twice.glsl. Drawing green
    // therefore shows that leading spaces are accepted and that the chunk enters the stage once.
    Write("Shaders/Test/Green.frag",
          "#include \"Test/Tint.glsl\"\n  #include \"Test/Twice.glsl\"\n"
          "void main() { o_Color = Tint(); }\n");
    WriteShader("Test/Green", "Test/Green.frag", R"(, "blend": "Alpha", "zWrite": false,
        "cull": "Off", "renderQueue": 3000, "tags": [{"name": "RenderType", "value": "Glass"}],
        "colors": [{"name": "_Tint", "value": [0, 1, 0, 1]}])");
    // Stays alive through Draw, so warnings raised while compiling or drawing are counted along
    // with those from loading.
    LogCapture log;
    const std::shared_ptr<Shader> shader = Shader::Find("Test/Green");
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->Name(), "Test/Green");
    // Pointer equality: the second lookup must return the same object, not load the file again
    // into a new one.
    EXPECT_EQ(shader, Shader::Find("Test/Green")) << "found once, then registered";
    EXPECT_EQ(shader->Source().blend, BlendMode::Alpha);
    EXPECT_FALSE(shader->Source().zWrite);
    EXPECT_EQ(shader->Source().cull, CullMode::Off);
    EXPECT_EQ(shader->RenderQueue(), 3000);
    EXPECT_EQ(shader->Tag("RenderType"), "Glass");
    EXPECT_TRUE(shader->IsSupported());
    EXPECT_EQ(Draw(shader), Color32(0, 255, 0, 255));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(ShaderLoaderTest, AFileNamingAnotherShaderHandsOutThatShader) {
    Write("Shaders/Test/Alias.shader.json", R"({"shader": "Unlit"})");
    // The alias file has no stages of its own; both names must give the same object, not a copy.
    EXPECT_EQ(Shader::Find("Test/Alias"), Shader::Find("Unlit"));
}

TEST_F(ShaderLoaderTest, UnknownStateNamesWarnAndKeepTheDefaults) {
    Write("Shaders/Test/Red.frag", "void main() { o_Color = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    WriteShader("Test/Odd", "Test/Red.frag", R"(, "blend": "Sideways", "cull": "Both")");
    LogCapture log;
    const std::shared_ptr<Shader> shader = Shader::Find("Test/Odd");
    ASSERT_NE(shader, nullptr);
    // An unknown blend or cull name costs one warning each and falls back to Opaque and Back, and
    // the shader still draws its red.
    EXPECT_EQ(shader->Source().blend, BlendMode::Opaque);
    EXPECT_EQ(shader->Source().cull, CullMode::Back);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Sideways"), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "Both"), 1u);
    EXPECT_EQ(Draw(shader), Color32(255, 0, 0, 255));
}

// The name ends up in both the shader name and the test name, so it has to be unique and made of
// letters, digits and underscores, as the test framework demands.
struct BrokenCase {
    std::string name;
    std::string fragment;  // file name below Shaders/, written with `text` unless empty
    std::string text;
    std::string warning;
};

class BrokenShaderTest : public ShaderLoaderTest, public testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenShaderTest, WarnsOnceAndDrawsInTheErrorColour) {
    const BrokenCase& c = GetParam();
    // These two files include each other. They are written for each case, but just the
    // include_cycle case reaches them.
    Write("Shaders/Test/Loop.glsl", "#include \"Test/Loop2.glsl\"\n");
    Write("Shaders/Test/Loop2.glsl", "#include \"Test/Loop.glsl\"\n");
    // An empty text leaves the fragment file unwritten, which is how the missing_stage case gets
    // its absent file.
    if (!c.text.empty())
        Write("Shaders/" + c.fragment, c.text);
    // Found shaders stay registered under their name, so each case uses its own name to avoid
    // being handed an earlier result.
    const std::string name = "Test/Broken_" + c.name;
    WriteShader(name, c.fragment);
    LogCapture log;
    const std::shared_ptr<Shader> shader = Shader::Find(name);
    ASSERT_NE(shader, nullptr);
    EXPECT_FALSE(shader->IsSupported());
    // The total and the matching count are both 1, so the expected warning is the sole one and no
    // follow-up error is reported on top of it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, c.warning), 1u);
    EXPECT_EQ(Draw(shader), MAGENTA);
}

// In the cycle case the path is Cycle.frag, Loop.glsl, Loop2.glsl and Loop.glsl again, so the
// warning names the file that is entered a second time. The malformed case has an existing chunk
// and differs by its angle brackets.
INSTANTIATE_TEST_SUITE_P(
    Files, BrokenShaderTest,
    testing::Values(
        BrokenCase{"missing_stage", "Test/Absent.frag", "", "\"Test/Absent.frag\" is not in"},
        BrokenCase{"missing_include", "Test/NoChunk.frag",
                   "#include \"Test/Absent.glsl\"\nvoid main() { o_Color = vec4(1.0); }\n",
                   "\"Test/Absent.glsl\" is not in"},
        BrokenCase{"include_cycle", "Test/Cycle.frag",
                   "#include \"Test/Loop.glsl\"\nvoid main() { o_Color = vec4(1.0); }\n",
                   "\"Test/Loop.glsl\" is part of an include cycle"},
        BrokenCase{"malformed_include", "Test/Bad.frag",
                   "#include <Test/Tint.glsl>\nvoid main() { o_Color = vec4(1.0); }\n",
                   "malformed include"}),
    [](const auto& info) { return info.param.name; });

TEST_F(ShaderLoaderTest, NoFileOfThatNameStaysAMissingShader) {
    LogCapture log;
    // A name without a file gives null, unlike a broken file, which gives an unsupported shader
    // that can still be drawn.
    EXPECT_EQ(Shader::Find("Test/Nowhere"), nullptr);
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "no shader named \"Test/Nowhere\""), 1u);
}

TEST(ShaderLoader, ReadsNothingOutsideTheShadersFolder) {
    std::string problem;
    // The path climbs out of the folder, so the result is empty and the reason is put into the
    // string.
    EXPECT_FALSE(ShaderLoader::ReadGlsl("../CMakeLists.txt", problem).has_value());
    EXPECT_FALSE(problem.empty());
}

}  // namespace
}  // namespace Engine::Testing
