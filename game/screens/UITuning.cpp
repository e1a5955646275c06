/*
 * Builds the development panel that changes drawing speed, sprinkle delay, gravity and fill size
 * while the game runs. Start wires the controls, makes the rows and then loads stored values; each
 * row's callback writes straight into Config, Physics or BrushConfig. `listKey` gives Save and
 * Load their order and `dictUISlider` finds the row. A row's id is also its storage key, so
 * renaming one leaves its saved value unread.
 */
#include "game/screens/UITuning.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/serialize/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/decoration/BrushConfig.h"
#include "game/services/Config.h"

namespace Tavi {

namespace {
// The gravity row starts from this number, not from the engine's current setting; its callback
// turns 30 into the vector (0, -30, 0).
constexpr float DEFAULT_GRAVITY = 30.0f;

// The prefix keeps the rows apart from other entries of the shared store.
std::string StoreKey(const std::string& key) {
    return UITuning::KEY_PREFIX + key;
}
}  // namespace

bool UITuning::InBuild() {
    return FROSTING_DEVELOPMENT_TOOLS != 0;
}

void UITuning::Start() {
    if (toggleHide) {
        toggleHide->onValueChanged.AddListener(GetSceneObject(),
                                               [this](bool isOn) { OnValueChanged(isOn); });
        // Set after the listener is added, so that a change from on to off reaches OnValueChanged
        // and hides the panel.
        toggleHide->SetIsOn(false);
    }
    if (btnSave)
        btnSave->onClick.AddListener(GetSceneObject(), [this] { Save(); });
    if (btnLoad)
        btnLoad->onClick.AddListener(GetSceneObject(), [this] { Load(); });
    // Rows must exist before Load, which walks `listKey` and would find it empty.
    AddTheFourOptions();
    Load();
}

void UITuning::AddTheFourOptions() {
    AddNewTunningOption("Draw Speed", Config::DrawSpeed(), 1, 10,
                        [](float value) { Config::SetDrawSpeed(value); });
    AddNewTunningOption("Sprinkle Delay", Config::SprinkleDelay(), 0, 2,
                        [](float value) { Config::SetSprinkleDelay(value); });
    AddNewTunningOption("Gravity", DEFAULT_GRAVITY, 5, 50, [](float value) {
        Engine::Physics::SetGravity({0, -value, 0});
    });
    // The size is a whole number: 120.7 on the slider applies 120, while the row shows and saves
    // 120.7.
    AddNewTunningOption(
        "Fill Size", static_cast<float>(BrushConfig::Instance().VertexSize), 50, 250,
        [](float value) { BrushConfig::Instance().VertexSize = static_cast<int>(value); });
}

void UITuning::AddNewTunningOption(const std::string& id, float value, float min, float max,
                                   UISlider::Apply onValueChanged) {
    // Refused before a row is made, so a repeated id leaves the first row and its callback in
    // place.
    if (dictUISlider.contains(id)) {
        Engine::Log::Error("Already added this key: " + id);
        return;
    }
    Engine::SceneObject* row = Engine::Instantiate(rowTemplate.Get(), content.Get());
    UISlider* slider = row ? row->GetComponent<UISlider>() : nullptr;
    if (!slider)
        return;
    row->SetName(id);
    row->SetActive(true);
    row->GetTransform().SetLocalScale({1, 1, 1});
    slider->Init(id, value, min, max, std::move(onValueChanged));
    // List and map are filled together, and only once the row is set up.
    listKey.push_back(id);
    dictUISlider[id] = slider;
}

void UITuning::OnValueChanged(bool isOn) {
    if (TunningPanel)
        TunningPanel->SetActive(isOn);
}

// Null for an unknown key and also for a row whose object is gone, so callers must check.
UISlider* UITuning::Row(const std::string& key) const {
    const auto found = dictUISlider.find(key);
    return found == dictUISlider.end() ? nullptr : found->second.Get();
}

void UITuning::Save() {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    for (const std::string& key : listKey) {
        UISlider* row = Row(key);
        if (!row)
            continue;
        store.SetFloat(StoreKey(key), row->value());
        Engine::Log::Info("Save " + key + " = " + UISlider::FormatValue(row->value()));
    }
}

void UITuning::Load() {
    const Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    for (const std::string& key : listKey) {
        UISlider* row = Row(key);
        if (!row)
            continue;
        // A value never saved leaves the row at its starting value.
        if (!store.HasKey(StoreKey(key))) {
            Engine::Log::Info("Doesn't has key " + key);
            continue;
        }
        const float stored = store.GetFloat(StoreKey(key));
        // Goes through the slider, so it is clamped and applied: a stored gravity of 60 takes
        // effect as 50, though the log shows 60.
        row->SetValue(stored);
        Engine::Log::Info("Load " + key + " = " + UISlider::FormatValue(stored));
    }
}

void UITuning::Reflect(Engine::Reflector& r) {
    r.Field("toggleHide", toggleHide);
    r.Field("btnSave", btnSave);
    r.Field("btnLoad", btnLoad);
    r.Field("TunningPanel", TunningPanel);
    r.Field("rowTemplate", rowTemplate);
    r.Field("content", content);
}

}  // namespace Tavi
