// Meshes and materials by resource path.

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/GlObject.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Shader.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Resources.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

// Each test writes its files into its own folder, which SetUp makes the resource root, and then
// loads them by path without the extension. Files must be written before the first load of their
// path.
class ResourceLoadersTest : public testing::Test {
protected:
    void SetUp() override {
        // Pictures are uploaded as they load.
        Testing::UseHeadlessScreen(16, 16);
        // Runs again for each test of the fixture, so repeated registration in one process has to
        // work.
        RegisterRenderContent();
        Resources::SetRoot(folder.Path());
    }
    // The root is global state; left alone, later tests would look for assets in this test's
    // folder.
    void TearDown() override { Resources::SetRoot(FROSTING_ASSETS_DIR); }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder / name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of the statement and a
        // load on the next line sees the whole text. It does not create folders, hence the step
        // before.
        std::ofstream(folder / name) << text;
    }
    void WritePicture(const std::string& name, int width, int height, Color32 colour) {
        std::filesystem::create_directories((folder / name).parent_path());
        ImageData image{width, height, std::vector<Color32>(width * height, colour)};
        // A failed ASSERT leaves this helper but not the calling test, which carries on to its own
        // checks.
        ASSERT_TRUE(ImageFile::SavePng(image, (folder / name).string()));
    }

    ::Testing::TempFolder folder;
};

TEST_F(ResourceLoadersTest, MeshFileRoundTripsThroughTheWriter) {
    Mesh original;
    const Vector3 vertices[] = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}};
    const Vector2 uv[] = {{0, 0}, {0, 1}, {1, 0}};
    original.SetVertices(vertices);
    original.SetUv(uv);
    original.SetTriangles(std::vector<int>{0, 1, 2});
    original.RecalculateNormals();
    Write("Meshes/tri.mesh.json", RenderResources::WriteMesh(original));
    auto mesh = Resources::Load<Mesh>("Meshes/tri");
    // ASSERT rather than EXPECT, because the lines below dereference the mesh and index its lists
    // by the count checked next.
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->VertexCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
        // Floats pass through text, so they are compared within 1e-5; the integer triangle list
        // has to match exactly.
        EXPECT_NEAR(glm::distance(mesh->Vertices()[i], original.Vertices()[i]), 0, 1e-5);
        EXPECT_NEAR(glm::distance(mesh->Normals()[i], original.Normals()[i]), 0, 1e-5);
        EXPECT_NEAR(glm::distance(mesh->Uv()[i], original.Uv()[i]), 0, 1e-5);
    }
    EXPECT_EQ(mesh->Triangles(), original.Triangles());
    EXPECT_EQ(mesh->ResourcePath(), "Meshes/tri");
}

TEST_F(ResourceLoadersTest, MeshListsThatDoNotMatchTheVerticesAreLeftOut) {
    Write("Meshes/odd.mesh.json",
          R"({"vertices": [[0,0,0],[0,1,0],[1,0,0]], "uv": [[0,0]], "triangles": [0,1,2]})");
    LogCapture log;
    auto mesh = Resources::Load<Mesh>("Meshes/odd");
    ASSERT_NE(mesh, nullptr);
    // One uv for three vertices cannot be matched up, so the list is dropped with a warning while
    // the mesh still loads. The file has no normals either, and those are computed, one per
    // vertex.
    EXPECT_TRUE(mesh->Uv().empty());
    EXPECT_EQ(mesh->Normals().size(), 3u) << "recalculated";
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "uv"), 1u);
}

TEST_F(ResourceLoadersTest, MaterialNamesItsShaderValuesAndTextures) {
    // The material refers to its shader by name, so the name is registered before the material
    // loads.
    Shader::Register("Test/Loaded", ShaderSource{});
    WritePicture("Textures/cake.png", 2, 2, Color32(255, 255, 255, 255));
    Write("Materials/Cake.mat.json", R"({
        "shader": "Test/Loaded", "renderQueue": 2450,
        "colors": [{"name": "_CakeColor", "value": "#FF8000"}],
        "floats": [{"name": "_Gloss", "value": 0.25}],
        "textures": [{"name": "_CakeTex", "texture": "Textures/cake", "scale": [6, 1],
                      "offset": [0.5, 0]}]})");
    auto material = Resources::Load<Material>("Materials/Cake");
    ASSERT_NE(material, nullptr);
    EXPECT_EQ(material->GetShader()->Name(), "Test/Loaded");
    EXPECT_EQ(material->RenderQueue(), 2450);
    // The hex pairs FF, 80 and 00 are 255, 128 and 0.
    EXPECT_EQ(material->GetColor("_CakeColor"), Color::FromBytes(255, 128, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_Gloss"), 0.25f);
    // This compares pointers: loading the same path as the same type again must hand back the very
    // texture the material holds.
    EXPECT_EQ(material->GetTexture("_CakeTex"), Resources::Load<Texture>("Textures/cake"));
    EXPECT_EQ(material->GetTextureScale("_CakeTex"), Vector2(6, 1));
    EXPECT_EQ(material->GetTextureOffset("_CakeTex"), Vector2(0.5f, 0));
}

/// The texel at (0, 0) as the GPU holds it.
Color32 GpuTexel(Texture& texture) {
    // Bind is the one call here that goes through the engine's texture, so a picture still waiting
    // to be decoded is decoded and uploaded at this point.
    // SampledPicturesWaitEncodedUntilFirstDrawn relies on that.
    const GLuint id = texture.Bind();
    GlObject framebuffer = GlObject::Create(GlKind::Framebuffer);
    GLint previous = 0;
    // The binding is saved and put back so that the caller's framebuffer stays current after the
    // read.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer.Id());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, id, 0);
    Color32 texel(0, 0, 0, 0);
    // Four bytes are written straight over the texel, so Color32 has to be laid out as red, green,
    // blue and alpha bytes.
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &texel);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    return texel;
}

TEST_F(ResourceLoadersTest, PicturesOnlySampledDropTheirPixelsOnceUploaded) {
    const Color32 colour(20, 200, 90, 255);
    WritePicture("Textures/sampled.png", 3, 2, colour);
    WritePicture("Textures/read.png", 3, 2, colour);
    struct Case {
        const char* what;
        std::shared_ptr<Texture2D> texture;
        bool readable;
    };
    const std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>("Textures/sampled");
    ASSERT_NE(sprite, nullptr);
    // The same file is loaded as Texture and as Texture2D before any check runs. The first must
    // have no pixels and the second must keep them, so the requested type decides and the two
    // loads cannot share one object.
    const Case cases[] = {
        {"sprite", std::dynamic_pointer_cast<Texture2D>(sprite->Texture()), false},
        {"texture", std::dynamic_pointer_cast<Texture2D>(Resources::Load<Texture>("Textures/read")),
         false},
        {"texture2d", Resources::Load<Texture2D>("Textures/read"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.texture, nullptr);
        EXPECT_EQ(GpuTexel(*c.texture), colour);
        EXPECT_EQ(c.texture->IsReadable(), c.readable);
        EXPECT_EQ(c.texture->Width(), 3);
        // Reading a dropped pixel gives transparent black instead of failing.
        const Color32 seen = c.readable ? colour : Color32(0, 0, 0, 0);
        EXPECT_EQ(c.texture->GetPixel32(1, 1), seen);
        if (c.readable)
            continue;
        // Reads and writes of what is gone are harmless.
        c.texture->SetPixel32(0, 0, Color32(1, 2, 3, 4));
        c.texture->ReadScreenPixels(Rect{0, 0, 3, 2});
        c.texture->Apply();
        EXPECT_EQ(c.texture->GetPixel32(0, 0), Color32(0, 0, 0, 0));
        EXPECT_FALSE(c.texture->SavePng((folder / "out.png").string()));
        // The GPU still holds the file's colour, which shows that Apply did not upload anything in
        // place of the missing pixels.
        EXPECT_EQ(GpuTexel(*c.texture), colour);
        // New pixels make it readable again.
        c.texture->Resize(2, 2);
        c.texture->Fill(Color::White());
        EXPECT_TRUE(c.texture->IsReadable());
        EXPECT_EQ(c.texture->GetPixel32(1, 1), Color32(255, 255, 255, 255));
    }
}

TEST_F(ResourceLoadersTest, SampledPicturesWaitEncodedUntilFirstDrawn) {
    const Color32 colour(200, 30, 60, 255);
    WritePicture("Textures/whole.png", 5, 4, colour);
    // A picture whose header is sound but whose pixels were cut off in the middle.
    const std::filesystem::path whole = folder / "Textures/whole.png";
    std::string bytes;
    {
        // Stream-buffer iterators copy raw bytes without skipping whitespace, and the inner scope
        // closes the file before its bytes are reused.
        std::ifstream in(whole, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    std::filesystem::create_directories(folder / "Broken");
    // A PNG starts with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cutting
    // at 40 keeps the size readable but loses the pixels; cutting at 12 ends before the width and
    // height.
    std::ofstream(folder / "Broken/cut.png", std::ios::binary) << bytes.substr(0, 40);
    std::ofstream(folder / "Broken/header.png", std::ios::binary) << bytes.substr(0, 12);

    struct Case {
        const char* path;
        bool loads;
        Color32 drawn;
        std::size_t warnings;  // by the time it has been drawn
    };
    const Case cases[] = {
        {"Textures/whole", true, colour, 0},
        {"Broken/cut", true, Color32(0, 0, 0, 0), 1},
        {"Broken/header", false, Color32(0, 0, 0, 0), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Declared inside the loop so that each case counts just its own warnings.
        LogCapture log;
        const auto texture = std::dynamic_pointer_cast<Texture2D>(Resources::Load<Texture>(c.path));
        if (!c.loads) {
            EXPECT_EQ(texture, nullptr);
            // Without a readable header there is no size to report, so the load itself fails and
            // both warnings are there before any drawing.
            EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
            continue;
        }
        ASSERT_NE(texture, nullptr);
        EXPECT_FALSE(texture->IsReadable()) << "nothing reads what is only sampled";
        EXPECT_EQ(texture->Width(), 5) << "the size is known before the pixels are";
        EXPECT_EQ(texture->Height(), 4);
        EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << "the pixels are not decoded yet";
        EXPECT_EQ(GpuTexel(*texture), c.drawn);
        // For the cut file the count goes from 0 to 1 across the GpuTexel call, so decoding
        // happens at first use and a failure there yields transparent black, not a null texture.
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings);
        EXPECT_FALSE(texture->IsReadable());
        EXPECT_EQ(GpuTexel(*texture), c.drawn) << "drawn again from what the GPU keeps";
    }
}

}  // namespace
}  // namespace Engine
