// Meshes and materials by resource path.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderContent.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Resources.h"
#include "tests/engine/render/RenderTestContext.h"
#include "tests/support/TempFolder.h"

namespace Engine {
namespace {

class ResourceLoadersTest : public testing::Test {
protected:
    void SetUp() override {
        // Pictures are uploaded as they load.
        Testing::UseHeadlessScreen(16, 16);
        RegisterRenderContent();
        Resources::SetRoot(folder.Path());
    }
    void TearDown() override { Resources::SetRoot(FROSTING_ASSETS_DIR); }

    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories((folder / name).parent_path());
        std::ofstream(folder / name) << text;
    }
    void WritePicture(const std::string& name, int width, int height, Color32 colour) {
        std::filesystem::create_directories((folder / name).parent_path());
        ImageData image{width, height, std::vector<Color32>(width * height, colour)};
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
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->VertexCount(), 3);
    for (std::size_t i = 0; i < 3; ++i) {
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
    EXPECT_TRUE(mesh->Uv().empty());
    EXPECT_EQ(mesh->Normals().size(), 3u) << "recalculated";
    EXPECT_EQ(log.CountContaining(LogLevel::Warning, "uv"), 1u);
}

TEST_F(ResourceLoadersTest, MaterialNamesItsShaderValuesAndTextures) {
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
    EXPECT_EQ(material->GetColor("_CakeColor"), Color::FromBytes(255, 128, 0));
    EXPECT_FLOAT_EQ(material->GetFloat("_Gloss"), 0.25f);
    EXPECT_EQ(material->GetTexture("_CakeTex"), Resources::Load<Texture>("Textures/cake"));
    EXPECT_EQ(material->GetTextureScale("_CakeTex"), Vector2(6, 1));
    EXPECT_EQ(material->GetTextureOffset("_CakeTex"), Vector2(0.5f, 0));
}

}  // namespace
}  // namespace Engine
