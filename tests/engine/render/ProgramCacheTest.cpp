// Linked programs kept as driver binaries: linked from the file on a later start, compiled
// again for another driver or from a damaged file, and drawn with either way.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ShaderProgram.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/TempFolder.h"

namespace Engine::Testing {
namespace {

// Builds one small program repeatedly through caches that share a temporary folder, and tells from
// the hit and miss counts whether the kept file was used. Start stands for one launch of the
// program: it installs a fresh cache for a named driver and then builds. Between launches the
// tests read, damage or compare the single file in the folder, so the order of the Start calls
// decides what each one finds.
constexpr const char* VERTEX = "void main() { gl_Position = u_MatrixMVP * vec4(a_Position, 1.0); }";
constexpr const char* FRAGMENT = R"(
uniform vec4 _Tint;
void main() { o_Color = _Tint * vec4(0.25, 0.5, 0.75, 1.0); })";

// A file that cannot be opened reads as an empty string.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next Start reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class ProgramCacheTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        UseHeadlessScreen(16, 16);
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // A driver without binary formats would leave nothing to test, so the set-up fails here
        // and the test body does not run.
        ASSERT_GT(formats, 0) << "the test driver keeps no program binaries";
    }
    // The current cache is global state; removing it keeps later tests from building through one
    // that points at this test's folder.
    void TearDown() override { ProgramCache::SetCurrent(nullptr); }

    /// Builds the test program with a cache for `driver` in the folder, as a start would.
    ProgramCache& Start(const std::string& driver) {
        // The cache has to be installed before Build, which looks it up itself. It replaces the
        // previous one and counts from zero, so a reference returned by an earlier Start must not
        // be used after this.
        ProgramCache::SetCurrent(std::make_unique<ProgramCache>(folder.Path(), driver));
        std::string log;
        program = ShaderProgram::Build(VERTEX, FRAGMENT, log);
        EXPECT_NE(program, nullptr) << log;
        EXPECT_TRUE(program && program->IsValid());
        return *ProgramCache::Current();
    }

    std::filesystem::path CacheFile() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            files.push_back(entry.path());
        // Exactly one file is expected, which also shows that a rebuild replaces the kept file
        // instead of adding another.
        EXPECT_EQ(files.size(), 1u);
        return files.empty() ? std::filesystem::path() : files.front();
    }

    ::Testing::TempFolder folder;
    std::unique_ptr<ShaderProgram> program;
};

TEST_F(ProgramCacheTest, ALaterStartLinksTheKeptBinary) {
    const ProgramCache& first = Start("driver A");
    EXPECT_EQ(first.Hits(), 0);
    EXPECT_EQ(first.Misses(), 1);
    const std::filesystem::path file = CacheFile();
    EXPECT_GT(std::filesystem::file_size(file), 100u);

    const ProgramCache& second = Start("driver A");
    EXPECT_EQ(second.Hits(), 1);
    EXPECT_EQ(second.Misses(), 0);
    // The linked binary is a working program with the same uniforms.
    GLint linked = GL_FALSE;
    GLint programId = 0;
    program->Use();
    // The program's id is obtained by making it current and asking GL for it.
    glGetIntegerv(GL_CURRENT_PROGRAM, &programId);
    glGetProgramiv(static_cast<GLuint>(programId), GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    EXPECT_GE(glGetUniformLocation(static_cast<GLuint>(programId), "_Tint"), 0);
}

TEST_F(ProgramCacheTest, AnotherDriverOrOtherSourcesCompileAgain) {
    Start("driver A");
    const std::string keptByA = ReadBytes(CacheFile());

    const ProgramCache& other = Start("driver B");
    EXPECT_EQ(other.Hits(), 0);
    EXPECT_EQ(other.Misses(), 1);
    EXPECT_NE(ReadBytes(CacheFile()), keptByA);  // replaced by what driver B made
    EXPECT_EQ(Start("driver B").Hits(), 1);
    // Driver B's build overwrote the file, so going back to driver A misses again: there is one
    // file per pair of sources, not one per driver.
    EXPECT_EQ(Start("driver A").Hits(), 0);

    // Other sources never take this file.
    ProgramCache cache(folder.Path(), "driver A");
    // A single trailing space in the fragment source is enough to give another file.
    EXPECT_NE(cache.FileFor(VERTEX, FRAGMENT), cache.FileFor(VERTEX, std::string(FRAGMENT) + " "));
}

TEST_F(ProgramCacheTest, ADamagedFileIsCompiledAgainWithAWarningAndReplaced) {
    Start("driver A");
    const std::filesystem::path file = CacheFile();
    const std::string good = ReadBytes(file);
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::string flipped = good;
    // XOR with a non-zero mask always changes the byte, while the file's length stays right.
    flipped[flipped.size() - 9] = static_cast<char>(flipped[flipped.size() - 9] ^ 0x5A);
    std::string wrongLength = good;
    wrongLength[8] = static_cast<char>(wrongLength[8] + 1);  // the driver name's length
    const Case cases[] = {
        {"empty", ""},
        {"cut to its magic", good.substr(0, 8)},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"one byte short", good.substr(0, good.size() - 1)},
        {"padded", good + "xyz"},
        {"a flipped byte", flipped},
        {"a wrong length", wrongLength},
        {"text", "not a program at all, just some words that are long enough to read"},
    };
    // Each pass damages the file afresh and relies on Start to restore it; the comparison with
    // good confirms that the rebuilt file is identical byte for byte.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(file, c.bytes);
        // Started just before the launch, so the one expected warning belongs to this case.
        LogCapture log;
        const ProgramCache& cache = Start("driver A");
        EXPECT_EQ(cache.Hits(), 0);
        EXPECT_EQ(log.CountContaining(LogLevel::Warning, "compiling the program again"), 1u);
        EXPECT_EQ(ReadBytes(file), good);
    }
}

TEST_F(ProgramCacheTest, WithoutAFolderNothingIsKept) {
    // An empty path switches storing off while building still works. The fixture's folder is not
    // passed on here and has to stay empty.
    ProgramCache::SetCurrent(std::make_unique<ProgramCache>(std::filesystem::path()));
    std::string log;
    EXPECT_NE(ShaderProgram::Build(VERTEX, FRAGMENT, log), nullptr) << log;
    EXPECT_EQ(ProgramCache::Current()->Hits(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));
}

}  // namespace
}  // namespace Engine::Testing
