#pragma once
// Components and assets the serializer tests build, copy and break.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/serialize/DataAsset.h"
#include "engine/serialize/TextAsset.h"

namespace SerializeTest {

/// Lifecycle calls in order, as "Awake Root", "OnEnable Root", ...
std::vector<std::string>& Journal();

class Probe : public Engine::Behaviour {
public:
    int authored = 0;
    int runtime = 0;  // not reflected: copies start at 0
    Engine::Ref<Probe> partner;
    Engine::Ref<Engine::SceneObject> anchor;
    std::vector<Engine::Ref<Probe>> friends;
    /// What Awake saw of its partner: its authored value, -1 for no partner.
    int partnerAtAwake = -2;
    int updates = 0;

    void Reflect(Engine::Reflector& r) override;
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override { ++updates; }
};

enum class Mood { Calm = 0, Busy = 2, Sleepy = 7 };

struct Slot {
    int count = 0;
    std::string label;
    Engine::Ref<Engine::SceneObject> target;

    void Reflect(Engine::Reflector& r);
};

class AllFields : public Engine::Component {
public:
    bool flag = false;
    int whole = 0;
    std::uint32_t mask = 0;
    float ratio = 0;
    double precise = 0;
    std::string text;
    Engine::Vector2 v2{0};
    Engine::Vector3 v3{0};
    Engine::Vector4 v4{0};
    Engine::Quaternion turn{1, 0, 0, 0};
    Engine::Color tint = Engine::Color::White();
    Engine::Rect area;
    Mood mood = Mood::Calm;
    Engine::Ref<Engine::SceneObject> object;
    Engine::Ref<Engine::Transform> transform;
    Engine::Ref<Probe> probe;
    std::shared_ptr<Engine::TextAsset> note;
    Slot slot;
    std::vector<int> numbers;
    std::vector<bool> switches;
    std::vector<std::string> words;
    std::vector<Slot> slots;
    std::vector<Engine::Ref<Probe>> probes;
    std::vector<std::vector<int>> grid;

    void Reflect(Engine::Reflector& r) override;
};

/// A settings asset with a reference to another resource.
class Settings : public Engine::DataAsset {
public:
    float speed = 1;
    std::string title;
    std::vector<Engine::Color> palette;
    std::shared_ptr<Engine::TextAsset> note;
    std::shared_ptr<Settings> next;

    void Reflect(Engine::Reflector& r) override;
};

/// Registers the types above with the component registry and the resource loaders.
void RegisterTestTypes();

/// The folder of test content, used as the assets folder.
std::string DataDir();

}  // namespace SerializeTest
