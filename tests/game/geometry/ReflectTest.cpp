/*
 * Pins the field names, order and nesting that the path and section types declare through
 * reflection. A recording reflector is passed to Reflect and turns each callback into one string,
 * so a whole declaration can be compared with a flat list. Renaming or reordering a declared field
 * makes these tests fail.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Reflector.h"
#include "engine/core/World.h"
#include "game/geometry/BezierPath.h"
#include "game/geometry/PolylineSectionByWeight.h"

namespace Tavi {
namespace {

// Writes the field names a template must use, in order, with the values read.
class FieldRecorder : public Engine::Reflector {
public:
    std::vector<std::string> fields;

    // Reports saving rather than loading, so the values come from the object and the recorder
    // leaves them untouched.
    bool IsLoading() const override { return false; }
    // Bools and the engine's vector, color and similar types are recorded by kind only; numbers
    // and strings are recorded with their value.
    void Value(std::string_view name, bool&) override { Add(name, "bool"); }
    void Value(std::string_view name, int& v) override { Add(name, std::to_string(v)); }
    void Value(std::string_view name, std::uint32_t& v) override { Add(name, std::to_string(v)); }
    // std::to_string prints floating-point numbers with six decimals, which is why 2.5 is expected
    // as 2.500000.
    void Value(std::string_view name, float& v) override { Add(name, std::to_string(v)); }
    void Value(std::string_view name, double& v) override { Add(name, std::to_string(v)); }
    void Value(std::string_view name, std::string& v) override { Add(name, v); }
    void Value(std::string_view name, Engine::Vector2&) override { Add(name, "vector2"); }
    void Value(std::string_view name, Engine::Vector3&) override { Add(name, "vector3"); }
    void Value(std::string_view name, Engine::Vector4&) override { Add(name, "vector4"); }
    void Value(std::string_view name, Engine::Quaternion&) override { Add(name, "quaternion"); }
    void Value(std::string_view name, Engine::Color&) override { Add(name, "color"); }
    void Value(std::string_view name, Engine::Rect&) override { Add(name, "rect"); }
    void ObjectRef(std::string_view name, Engine::Object*&, const Engine::RefTarget&) override {
        Add(name, "ref");
    }
    void AssetRef(std::string_view name, std::shared_ptr<Engine::Resource>&,
                  const std::type_info&) override {
        Add(name, "asset");
    }
    bool BeginObject(std::string_view name) override {
        Add(name, "{");
        return true;
    }
    // Closing entries carry no name, so they are pushed directly instead of through Add.
    void EndObject() override { fields.push_back("}"); }
    bool BeginArray(std::string_view name, std::size_t& size) override {
        // Records the element count received and leaves size unchanged.
        Add(name, "[" + std::to_string(size));
        return true;
    }
    void EndArray() override { fields.push_back("]"); }

private:
    // Array elements arrive with an empty name, so their entries start with the equals sign, as in
    // "=3".
    void Add(std::string_view name, const std::string& value) {
        fields.push_back(std::string(name) + "=" + value);
    }
};

TEST(Reflect, BezierPathDeclaresItsOutlineFields) {
    // The world has to exist before the scene object is created and must outlive the path used
    // below.
    Engine::World world;
    auto* path = Engine::SceneObject::Create("step")->AddComponent<BezierPath>();
    path->svgPoints = {{1.5, -2}};
    path->svgCommands = {3};
    FieldRecorder recorder;
    path->Reflect(recorder);
    // The array opens with its count of 1, its single unnamed element opens as an object holding x
    // and y, and then both close. The command list holds plain numbers, so its element has no
    // braces.
    EXPECT_EQ(recorder.fields,
              (std::vector<std::string>{"svgPoints=[1", "={", "x=1.500000", "y=-2.000000", "}", "]",
                                        "svgCommands=[1", "=3", "]"}));
}

TEST(Reflect, WeightedSectionDeclaresItsWeight) {
    // A plain value that needs neither a world nor a scene object.
    PolylineSectionByWeight section;
    section.weight = 2.5f;
    FieldRecorder recorder;
    section.Reflect(recorder);
    EXPECT_EQ(recorder.fields, (std::vector<std::string>{"weight=2.500000"}));
}

}  // namespace
}  // namespace Tavi
