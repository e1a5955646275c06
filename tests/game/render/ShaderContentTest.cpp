// The game's shader files: every one of them compiles, and the shadow lookup lives in one
// chunk that the lit shaders include rather than in copies of their own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Shader.h"
#include "tests/engine/render/RenderTestContext.h"

namespace Tavi {
namespace {

namespace fs = std::filesystem;

// Both paths hang off the assets folder fixed at build time by FROSTING_ASSETS_DIR, so the tests
// do not depend on the working directory.
const fs::path SHADERS = fs::path(FROSTING_ASSETS_DIR) / "Shaders";
const fs::path SHADOW_CHUNK = SHADERS / "Tavi" / "Shadow.glsl";

std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ShaderContentTest : public Engine::Testing::RenderTest {};

TEST_F(ShaderContentTest, EveryShaderFileCompilesWithoutAWarning) {
    int shaders = 0;
    for (const auto& entry : fs::recursive_directory_iterator(SHADERS)) {
        const std::string file = entry.path().filename().string();
        // The shader's name is its path under Shaders without this suffix:
        // Tavi/ShadowDepth.shader.json becomes Tavi/ShadowDepth. generic_string below keeps
        // forward slashes on every platform.
        constexpr std::string_view SUFFIX = ".shader.json";
        if (!file.ends_with(SUFFIX))
            continue;
        fs::path name = fs::relative(entry.path(), SHADERS);
        name.replace_filename(file.substr(0, file.size() - SUFFIX.size()));
        // Capture starts before Find, so warnings logged while the shader loads are counted, and a
        // fresh capture per file pins them on the right shader.
        Engine::LogCapture log;
        const auto shader = Engine::Shader::Find(name.generic_string());
        ASSERT_NE(shader, nullptr) << name;
        EXPECT_TRUE(shader->IsSupported()) << name;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0u) << name;
        ++shaders;
    }
    // Without this count an empty folder would pass the test.
    EXPECT_GT(shaders, 0);
}

TEST(ShaderContent, OnlyTheShadowChunkReadsTheShadowMap) {
    // The search below skips this exact path, so the chunk has to stay where the constant says.
    ASSERT_TRUE(fs::exists(SHADOW_CHUNK));
    for (const auto& entry : fs::recursive_directory_iterator(SHADERS)) {
        if (!entry.is_regular_file() || entry.path().extension() == ".json" ||
            entry.path() == SHADOW_CHUNK)
            continue;
        // The search runs on raw text, so a uniform named in a shader's comment fails the test
        // too.
        const std::string text = Read(entry.path());
        for (const char* uniform : {"_ShadowTex", "_ShadowMatrix", "_ShadowBias"})
            EXPECT_EQ(text.find(uniform), std::string::npos) << entry.path() << " " << uniform;
    }
}

}  // namespace
}  // namespace Tavi
