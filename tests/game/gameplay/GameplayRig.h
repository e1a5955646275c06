/*
 * Holds the fixture that gameplay tests derive from, together with two helpers that make UI nodes.
 * SetUp points the engine's global data path and resource root into a temporary directory, and
 * BuildScene then creates the object tree, keeping pointers to its parts in the fixture's fields.
 * FieldWriter hands those pointers to the controller before the tree is activated. Tests advance
 * the world with Frame, Frames or Seconds and reach option slots by child index, so the accessors
 * depend on the order in which BuildSlot adds children. TearDown destroys the world before it
 * restores the global paths.
 */
#pragma once
// A gameplay scene built in code: the controller with its camera, light, table, pastry bag,
// preview cameras and picture, option hub in the authored child layout, complete button,
// wind-up slider, box-progress strip, hint overlays, key counter and win effect. Each test
// gets its own world and data folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationComponents.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/platform/DataFolder.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/serialize/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/economy/PlayerLink.h"
#include "game/framework/AssetManager.h"
#include "game/gameplay/CameraController.h"
#include "game/gameplay/Gameplay.h"
#include "game/gameplay/KeyGroup.h"
#include "game/gameplay/Tutorial.h"
#include "game/tools/piping/PastryBag.h"
#include "tests/game/gameplay/FieldWriter.h"
#include "tests/support/TempFolder.h"

namespace Testing {

// Makes a named child that carries a RectTransform. Code that casts a node's transform to
// RectTransform to ask for its screen rectangle relies on the node having come through here. The
// object is returned so that the caller can add further components to it.
inline Engine::SceneObject* UiNode(const std::string& name, Engine::Transform* parent,
                                   Engine::Vector2 position = {0, 0},
                                   Engine::Vector2 size = {100, 100}) {
    Engine::SceneObject* object = Engine::SceneObject::Create(name, parent);
    auto* rect = object->AddComponent<Engine::RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return object;
}

// Returns the Image component and not the object, so a caller that nests something under it goes
// through GetTransform. The size stays at UiNode's default of 100 by 100.
inline Engine::Image* UiImage(const std::string& name, Engine::Transform* parent,
                              Engine::Vector2 position = {0, 0}) {
    return UiNode(name, parent, position)->AddComponent<Engine::Image>();
}

// googletest makes a new fixture object for each test, so the fields start from their initialisers
// every time. A derived fixture calls this SetUp before it uses any field, and sets omitted before
// that call, because BuildScene reads it while wiring the controller.
class GameplayRig : public ::testing::Test {
protected:
    // Both counts come from the controller, so the hub built here has as many groups and slots as
    // the controller expects.
    static constexpr int GROUPS = Tavi::Gameplay::OPTION_GROUP_COUNT;
    static constexpr int SLOTS = Tavi::Gameplay::OPTION_SLOT_COUNT;

    // The steps depend on each other: BuildHints and BuildKeyGroup load animator controllers while
    // the scene is being built, so the resource root and the linked Animations folder must be in
    // place before BuildScene runs.
    void SetUp() override {
        Engine::RegisterAnimationComponents();
        // The asset manager reads the profile's level through the link the game installs.
        Tavi::PlayerLink::Install();
        // Redirected before any component exists, so what the scene reads or writes through the
        // data folder stays inside this test's temporary directory.
        Engine::DataFolder::SetPath(temp / "data");
        // Content of its own: the hint and key animations, and no level list.
        std::filesystem::create_directories(temp / "rig");
        // A link and not a copy: the tests read the real animation files, and a change made under
        // this path would reach the shared assets. The parent folder has to exist first, and this
        // overload throws if the link cannot be created.
        std::filesystem::create_directory_symlink(
            std::filesystem::path(FROSTING_ASSETS_DIR) / "Animations", temp / "rig" / "Animations");
        UseAssets(temp / "rig");
        BuildScene();
    }
    // The world goes first, so components are destroyed while the rig's own resource root and data
    // folder are still set. The resource root then returns to the real assets, because it is
    // global and would otherwise carry over to the next test in the process.
    void TearDown() override {
        world.reset();
        UseAssets(FROSTING_ASSETS_DIR);
        Engine::DataFolder::ResetPath();
    }
    // Changing the root alone is not enough: resources cached under the old root and a level list
    // already read from it would still be served. Both are dropped here so that they are looked up
    // again under the new root.
    static void UseAssets(const std::filesystem::path& root) {
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Tavi::AssetManager::ResetLevelList();
    }

    // Advances the world by one step. The default is a sixtieth of a second, the same rate that
    // Seconds assumes.
    void Frame(float dt = 1.0f / 60.0f) { world->Tick(dt); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    /// The level start spreads its work (template, preview copy, photographs, playable copy)
    /// over the first frames.
    void FramesToBuildTheLevel() { Frames(7); }
    // Turns a duration into whole frames, rounded to the nearest. 0.4 seconds is 24 frames; the
    // added half keeps a product such as 23.999 from being cut to 23. Anything under half a frame,
    // such as 0.008 seconds, runs no frame at all.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }

    // The child index equals the group number because BuildOptionHub adds the groups in order; g
    // must be below GROUPS.
    Engine::Transform& Group(int g) { return *optionHub->GetTransform().GetChild(g); }
    Engine::Transform& Slot(int g, int k) { return *Group(g).GetChild(k); }
    // Meant for groups 0 and 1, where child 0 is the released look and child 1 the held one. In
    // the other groups the same indices lead to different parts.
    Engine::SceneObject& Look(int g, int k, int look) {
        return Slot(g, k).GetChild(look)->GetSceneObject();
    }
    // In group 2 the mark sits one level deeper: child 1 is the Selection holder and its first
    // child is the mark.
    Engine::SceneObject& FillMark(int k) {
        return Slot(2, k).GetChild(1)->GetChild(0)->GetSceneObject();
    }
    // In group 3 the mark is a direct child of the slot, placed after the picture.
    Engine::SceneObject& ManualMark(int k) { return Slot(3, k).GetChild(1)->GetSceneObject(); }
    // The child index picks the state: 0 is empty, 1 is filled and 2 is current.
    Engine::SceneObject& Dot(int i, int child) {
        return dots->GetChild(i)->GetChild(child)->GetSceneObject();
    }

    void BuildScene() {
        using namespace Engine;
        SceneObject* root = SceneObject::Create("Gameplay");
        // The root stays inactive until the last line of this function. Activating it earlier
        // would bring the controller to life before its references are written.
        root->SetActive(false);
        gameplay = root->AddComponent<Tavi::Gameplay>();

        SceneObject* cameraObject = SceneObject::Create("Main Camera", &root->GetTransform());
        cameraObject->GetTransform().SetLocalPosition({0, 6, -8});
        camera = cameraObject->AddComponent<Camera>();
        cameraController = cameraObject->AddComponent<Tavi::CameraController>();
        SceneObject* lightObject = SceneObject::Create("Light", &root->GetTransform());
        light = lightObject->AddComponent<Light>();
        table = SceneObject::Create("Table", &root->GetTransform())->AddComponent<MeshRenderer>();
        pastryBag = SceneObject::Create("PastryBag", &root->GetTransform())
                        ->AddComponent<Tavi::PastryBag>();
        previewCamera = HiddenCamera("PreviewCamera", *root);
        previewCameraForResult = HiddenCamera("PreviewCameraForResult", *root);
        winFx = SceneObject::Create("WinFx", &root->GetTransform());
        winFx->SetActive(false);

        SceneObject* canvasObject = SceneObject::Create("UI", &root->GetTransform());
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        Transform* canvas = &canvasObject->GetTransform();
        BuildOptionHub(canvas);
        BuildCompleteButton(canvas);
        BuildBoxProgress(canvas);
        BuildWindUp(canvas);
        BuildHints(canvas);
        BuildKeyGroup(canvas);
        textSuggest = &UiNode("TextSuggest", canvas, {0, -200})->GetTransform();
        levelName = UiNode("LevelName", canvas, {0, 900})->AddComponent<Text>();
        Transform& frame = UiNode("PreviewFrame", canvas, {300, 700})->GetTransform();
        previewImage = UiNode("Picture", &frame)->AddComponent<RawImage>();
        targetLegend = &UiNode("Legend", &frame, {0, -200}, {300, 170})->GetTransform();
        // Each legend entry has the colour as child 0 and the symbol as child 1.
        for (int i = 0; i < 6; ++i) {
            Transform& entry = UiImage("Entry" + std::to_string(i), targetLegend)->GetTransform();
            UiImage("Colour", &entry);
            UiImage("Symbol", &entry);
        }

        // The names are strings that stand for the controller's fields, so the compiler will not
        // notice a field renamed on one side only. Drop takes the name held in omitted, which lets
        // a test build the scene without that one reference.
        FieldWriter()
            .Ref("camera", camera)
            .Ref("cameraController", cameraController)
            .Ref("light", light)
            .Ref("table", table)
            .Ref("pastryBag", pastryBag)
            .Ref("previewCamera", previewCamera)
            .Ref("previewCameraForResult", previewCameraForResult)
            .Ref("previewImage", previewImage)
            .Ref("winFx", winFx)
            .Ref("levelName", levelName)
            .Ref("ui", canvasObject)
            .Ref("optionHub", optionHub)
            .Ref("targetLegend", targetLegend)
            .Ref("completeButton", completeButton)
            .Ref("completeButtonText", completeButtonText)
            .Ref("charProgress", charProgress)
            .Ref("boxProgress", boxProgress)
            .Ref("boxProgressDots", dots)
            .Ref("textSuggest", textSuggest)
            .Ref("keyGroup", keyGroup)
            .List("listTut", {hints.begin(), hints.end()})
            .Drop(omitted)
            .Into(*gameplay);
        root->SetActive(true);
    }

    // The object is inactive, but its camera component is still returned, so the controller can
    // hold a reference to a camera that starts switched off.
    static Engine::Camera* HiddenCamera(const std::string& name, Engine::SceneObject& root) {
        Engine::SceneObject* object = Engine::SceneObject::Create(name, &root.GetTransform());
        auto* hidden = object->AddComponent<Engine::Camera>();
        hidden->SetOrthographic(true);
        object->SetActive(false);
        return hidden;
    }

    // Every group has the same position and size, so slots with the same index lie on top of each
    // other across groups. A test that presses a point on screen therefore depends on which groups
    // are active.
    void BuildOptionHub(Engine::Transform* canvas) {
        using namespace Engine;
        optionHub = UiNode("OptionHub", canvas, {0, -700}, {1000, 200});
        for (int g = 0; g < GROUPS; ++g) {
            SceneObject* group = UiNode("Group" + std::to_string(g), &optionHub->GetTransform(),
                                        {0, 0}, {1000, 200});
            for (int k = 0; k < SLOTS; ++k) {
                // Slots are 200 units apart, starting at -400: slot 0 is at -400, slot 2 at 0 and
                // slot 4 at 400. With the default width of 100 there is a gap of 100 between
                // neighbours.
                SceneObject* slot = UiNode("Slot" + std::to_string(k), &group->GetTransform(),
                                           {-400.0f + 200.0f * k, 0});
                slot->AddComponent<Button>();
                BuildSlot(g, slot->GetTransform());
            }
        }
    }

    // The order in which children are added is the contract here: the accessors above and several
    // tests find these parts by index and not by name, so a new child belongs at the end.
    static void BuildSlot(int group, Engine::Transform& slot) {
        // Groups 0 and 1 have two complete looks, released first and held second. Within each,
        // colour is child 0, picture is child 1 and symbol is child 2, which starts inactive.
        if (group <= 1) {
            for (const char* look : {"Released", "Held"}) {
                Engine::Image* base = UiImage(look, &slot);
                UiImage("Colour", &base->GetTransform());
                UiImage("Picture", &base->GetTransform());
                UiImage("Symbol", &base->GetTransform())->GetSceneObject().SetActive(false);
            }
        } else if (group == 2) {
            // Group 2 has a single look: the colour, then the holder with the mark inside, then an
            // inactive symbol.
            UiImage("Colour", &slot);
            Engine::SceneObject* holder = UiNode("Selection", &slot);
            UiImage("Mark", &holder->GetTransform());
            UiImage("Symbol", &slot)->GetSceneObject().SetActive(false);
        } else {
            UiImage("Picture", &slot);
            UiImage("Mark", &slot);
        }
    }

    // The image and the button share one object, while the label is a child with its own
    // rectangle.
    void BuildCompleteButton(Engine::Transform* canvas) {
        Engine::SceneObject* object = UiNode("CompleteButton", canvas, {0, -500}, {300, 120});
        object->AddComponent<Engine::Image>();
        completeButton = object->AddComponent<Engine::Button>();
        completeButtonText = UiNode("Label", &object->GetTransform())->AddComponent<Engine::Text>();
    }

    // The CanvasGroup sits on the strip, above the Dots node, so it covers all the dots together.
    // The Dots node holds nothing but dots, which lets a dot's number serve as its child index.
    void BuildBoxProgress(Engine::Transform* canvas) {
        Engine::SceneObject* strip = UiNode("BoxProgress", canvas, {0, 800}, {600, 80});
        boxProgress = strip->AddComponent<Engine::CanvasGroup>();
        dots = &UiNode("Dots", &strip->GetTransform())->GetTransform();
        for (int i = 0; i < Tavi::Gameplay::BOX_PROGRESS_DOTS; ++i) {
            Engine::SceneObject* dot = UiNode("Dot" + std::to_string(i), dots);
            UiImage("Empty", &dot->GetTransform());
            UiImage("Filled", &dot->GetTransform());
            UiImage("Current", &dot->GetTransform());
        }
    }

    // Starts full, at 1 of 1, and inactive. The maximum is set before the value so that the value
    // lies within the range when it is assigned.
    void BuildWindUp(Engine::Transform* canvas) {
        charProgress = UiNode("CharProgress", canvas)->AddComponent<Engine::Slider>();
        charProgress->SetMaxValue(1.0f);
        charProgress->SetValue(1.0f);
        charProgress->GetSceneObject().SetActive(false);
    }

    // Makes four hints whose place in the list equals their indexTutorial, so hints[3] in a test
    // is the one chosen by SetCurrentTutorial(3).
    void BuildHints(Engine::Transform* canvas) {
        using namespace Engine;
        for (int i = 0; i < 4; ++i) {
            SceneObject* object = UiNode("Hint" + std::to_string(i), canvas);
            auto* hint = object->AddComponent<Tavi::Tutorial>();
            // Builds a demo button with the colour as child 0 and the picture as child 1, the same
            // order as in a slot's look, so parts of the two can be matched by index.
            auto demo = [&](const char* name) {
                Image* base = UiImage(name, &object->GetTransform());
                UiImage("Colour", &base->GetTransform());
                UiImage("Picture", &base->GetTransform());
                return &base->GetSceneObject();
            };
            SceneObject* demo1 = demo("Demo1");
            SceneObject* demo2 = demo("Demo2");
            Text* text = UiNode("Text", &object->GetTransform())->AddComponent<Text>();
            FieldWriter()
                .Ref("buttonDemo1", demo1)
                .Ref("buttonDemo2", demo2)
                .Ref("hand1", UiImage("Hand1", &object->GetTransform()))
                .Ref("hand2", UiImage("Hand2", &object->GetTransform()))
                .Ref("textDetail", text)
                .Into(*hint);
            hint->indexTutorial = i;
            // The path is resolved against the rig's own root and reaches the real animation
            // through the linked folder.
            object->AddComponent<Engine::Animator>()->SetController(
                Engine::Resources::Load<Engine::AnimatorController>("Animations/Hint"));
            hints.push_back(hint);
        }
    }

    void BuildKeyGroup(Engine::Transform* canvas) {
        Engine::SceneObject* object = UiNode("KeyGroup", canvas, {300, 800}, {300, 100});
        keyGroup = object->AddComponent<Tavi::KeyGroup>();
        // Loaded once and shared by the slots, while each slot gets an Animator of its own, so one
        // slot can play its collect animation as the others stay still.
        const auto controller =
            Engine::Resources::Load<Engine::AnimatorController>("Animations/KeySlot");
        std::vector<Engine::Object*> slots;
        for (int i = 0; i < Tavi::KeyGroup::SLOT_COUNT; ++i) {
            // The slots are 100 apart and centred on the group: slot 0 is at -100, slot 1 at 0 and
            // slot 2 at 100.
            Engine::SceneObject* slot = UiNode("KeySlot" + std::to_string(i),
                                               &object->GetTransform(), {-100.0f + 100.0f * i, 0});
            UiImage("Filled", &slot->GetTransform());
            auto* animator = slot->AddComponent<Engine::Animator>();
            animator->SetController(controller);
            // The counter's keyArray receives the animators and not the slot objects, so tests can
            // ask an entry directly for its current state.
            slots.push_back(animator);
        }
        FieldWriter().Ref("cam", camera).List("keyArray", slots).Into(*keyGroup);
    }

    /// A reference the scene is built without.
    std::string omitted;
    // Declared ahead of world. Members are destroyed in reverse order, so a world that TearDown
    // did not reset would still go before the folder.
    TempFolder temp;
    // Created along with the fixture, because SceneObject::Create is given no world and needs one
    // to exist by the time SetUp builds the scene.
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    // The raw pointers from here on refer to objects that live in the world and own nothing. They
    // must not be used once TearDown has reset it.
    Tavi::Gameplay* gameplay = nullptr;
    Engine::Camera* camera = nullptr;
    Tavi::CameraController* cameraController = nullptr;
    Engine::Light* light = nullptr;
    Engine::MeshRenderer* table = nullptr;
    Tavi::PastryBag* pastryBag = nullptr;
    Engine::Camera* previewCamera = nullptr;
    Engine::Camera* previewCameraForResult = nullptr;
    Engine::RawImage* previewImage = nullptr;
    Engine::SceneObject* winFx = nullptr;
    Engine::Text* levelName = nullptr;
    Engine::SceneObject* optionHub = nullptr;
    Engine::Transform* targetLegend = nullptr;
    Engine::Button* completeButton = nullptr;
    Engine::Text* completeButtonText = nullptr;
    Engine::Slider* charProgress = nullptr;
    Engine::CanvasGroup* boxProgress = nullptr;
    // The parent of the dots, not a dot itself; Dot indexes into its children.
    Engine::Transform* dots = nullptr;
    Engine::Transform* textSuggest = nullptr;
    Tavi::KeyGroup* keyGroup = nullptr;
    std::vector<Tavi::Tutorial*> hints;
};

}  // namespace Testing
