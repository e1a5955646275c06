/*
 * Builds meshes and materials from JSON files and writes a mesh back as JSON. Each of the two
 * loaders has JsonRecord fill a plain record through its Reflect method, then copies the record
 * into the engine object; a file that cannot be read gives null. WriteMesh uses the same keys as
 * MeshFile::Reflect, so a renamed key must change in both. RegisterLoaders hands these loaders,
 * and ShaderLoader's for shaders, to Resources.
 */
#include "engine/render/RenderResources.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NamedValue.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderLoader.h"
#include "engine/render/Texture.h"
#include "engine/serialize/JsonRecord.h"
#include "engine/serialize/Resources.h"

namespace Engine {

namespace {

// The lists run in parallel: entry i of normals, uv and colors belongs to vertex i, and triangles
// holds indices into vertices. An empty normals, uv or colors list counts as absent.
struct MeshFile {
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;

    void Reflect(Reflector& r) {
        r.Field("vertices", vertices);
        r.Field("normals", normals);
        r.Field("uv", uv);
        r.Field("colors", colors);
        r.Field("triangles", triangles);
    }
};

struct NamedTexture {
    std::string name;
    std::shared_ptr<Texture> texture;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    void Reflect(Reflector& r) {
        r.Field("name", name);
        r.Field("texture", texture);
        r.Field("scale", scale);
        r.Field("offset", offset);
    }
};

struct MaterialFile {
    std::string shader;
    // Negative means that the file sets no queue; LoadMaterial then leaves the material's own in
    // place.
    int renderQueue = -1;
    bool instancing = false;
    std::vector<NamedValue<Color>> colors;
    std::vector<NamedValue<float>> floats;
    std::vector<NamedValue<Vector4>> vectors;
    std::vector<NamedTexture> textures;

    void Reflect(Reflector& r) {
        r.Field("shader", shader);
        r.Field("renderQueue", renderQueue);
        r.Field("instancing", instancing);
        r.Field("colors", colors);
        r.Field("floats", floats);
        r.Field("vectors", vectors);
        r.Field("textures", textures);
    }
};

/// Lists that are shorter or longer than the vertices are dropped, as the mesh would.
template <class T>
bool Matches(const std::vector<T>& list, std::size_t vertices, const ResourceFile& file,
             const char* name) {
    // An empty list is simply absent and gives false without a warning. With 4 vertices, 4 normals
    // pass, while 3 are reported and left out.
    if (list.empty() || list.size() == vertices)
        return !list.empty();
    Log::Warning(file.displayName + ": " + name + " do not match the vertices; left out");
    return false;
}

std::shared_ptr<Mesh> LoadMesh(const ResourceFile& file) {
    const std::optional<std::string> text = file.ReadAll();
    MeshFile record;
    if (!text || !JsonRecord::Read(*text, file.displayName, record))
        return nullptr;
    auto mesh = std::make_shared<Mesh>();
    const std::size_t count = record.vertices.size();
    mesh->SetVertices(record.vertices);
    if (Matches(record.normals, count, file, "normals"))
        mesh->SetNormals(record.normals);
    if (Matches(record.uv, count, file, "uv"))
        mesh->SetUv(record.uv);
    if (Matches(record.colors, count, file, "colors"))
        mesh->SetColors(record.colors);
    mesh->SetTriangles(record.triangles);
    // Normals are worked out from the faces, so this has to follow SetTriangles. It runs only when
    // the file lists no normals.
    if (record.normals.empty())
        mesh->RecalculateNormals();
    mesh->SetResourcePath(file.path);
    return mesh;
}

std::shared_ptr<Material> LoadMaterial(const ResourceFile& file) {
    const std::optional<std::string> text = file.ReadAll();
    MaterialFile record;
    if (!text || !JsonRecord::Read(*text, file.displayName, record))
        return nullptr;
    auto material = std::make_shared<Material>(Shader::Find(record.shader));
    if (record.renderQueue >= 0)
        material->SetRenderQueue(record.renderQueue);
    material->SetEnableInstancing(record.instancing);
    for (const NamedValue<Color>& c : record.colors)
        material->SetColor(c.name, c.value);
    for (const NamedValue<float>& f : record.floats)
        material->SetFloat(f.name, f.value);
    for (const NamedValue<Vector4>& v : record.vectors)
        material->SetVector(v.name, v.value);
    for (const NamedTexture& t : record.textures) {
        material->SetTexture(t.name, t.texture);
        material->SetTextureScale(t.name, t.scale);
        material->SetTextureOffset(t.name, t.offset);
    }
    material->SetResourcePath(file.path);
    return material;
}

}  // namespace

void RenderResources::RegisterLoaders() {
    // A static local is initialised once, even when threads race to it, so calling this again
    // registers nothing twice.
    static const bool registered = [] {
        Resources::RegisterLoader<Mesh>({"mesh.json"}, &LoadMesh);
        Resources::RegisterLoader<Material>({"mat.json"}, &LoadMaterial);
        Resources::RegisterLoader<Shader>({"shader.json"}, &ShaderLoader::Load);
        return true;
    }();
    (void)registered;
}

// Values are rounded to steps of 0.00001: 0.1234567 becomes 12345.67, then 12346, then 0.12346.
// Vertices closer together than that can end up at the same position.
std::string RenderResources::WriteMesh(const Mesh& mesh) {
    // Compact, five decimals: mesh files are written by tools and read by the game.
    const auto number = [](float value) { return std::round(value * 1e5f) / 1e5f; };
    // Reads each value by index, so one helper serves positions, uv and colours; components must
    // not exceed what the type holds.
    const auto list = [&](const auto& values, int components) {
        nlohmann::json out = nlohmann::json::array();
        for (const auto& value : values) {
            nlohmann::json item = nlohmann::json::array();
            for (int c = 0; c < components; ++c)
                item.push_back(number(value[c]));
            out.push_back(std::move(item));
        }
        return out;
    };
    // Keeps the keys in the order they are added, where plain json would sort them by name.
    nlohmann::ordered_json document;
    document["vertices"] = list(mesh.Vertices(), 3);
    document["normals"] = list(mesh.Normals(), 3);
    document["uv"] = list(mesh.Uv(), 2);
    // Colours are left out when there are none. Normals and uv are written even when empty, which
    // LoadMesh reads as absent.
    if (!mesh.Colors().empty())
        document["colors"] = list(mesh.Colors(), 4);
    document["triangles"] = mesh.Triangles();
    return document.dump() + "\n";
}

}  // namespace Engine
