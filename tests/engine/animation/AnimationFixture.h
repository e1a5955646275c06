#pragma once
// A world, clips written as they would be in a file, and a clock to run them on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/World.h"
#include "engine/serialize/JsonRecord.h"

namespace Frosting::Testing {

template <class T>
std::shared_ptr<T> FromJson(const std::string& json) {
    auto asset = std::make_shared<T>();
    EXPECT_TRUE(Engine::JsonRecord::Read(json, "test.json",
                                         [&](Engine::Reflector& r) { asset->Reflect(r); }));
    return asset;
}

/// The child "Icon" rises from 0 to 1 in `seconds`.
inline std::string RiseJson(float seconds, bool loop = false) {
    return R"({"loop": )" + std::string(loop ? "true" : "false") +
           R"(, "tracks": [{"path": "Icon", "property": "localPosition", "keys": [
               {"time": 0, "value": [0, 0, 0]}, {"time": )" +
           std::to_string(seconds) + R"(, "value": [0, 1, 0]}]}]})";
}

class AnimationTest : public testing::Test {
protected:
    static constexpr float FRAME = 0.02f;

    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-6; t += FRAME)
            world.Tick(FRAME);
    }

    /// A root object with a child "Icon".
    Engine::SceneObject* Rig(const std::string& name = "rig") {
        Engine::SceneObject* root = Engine::SceneObject::Create(name);
        Engine::SceneObject::Create("Icon", &root->GetTransform());
        return root;
    }
    static float IconHeight(Engine::SceneObject* rig) {
        return rig->GetTransform().Find("Icon")->LocalPosition().y;
    }

    Engine::World world;
};

}  // namespace Frosting::Testing
