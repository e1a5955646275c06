/*
 * Checks the tuning panel end to end. Each test builds a small panel by hand, ticks the world once
 * so that the rows come into being, and then reads the effects in the global settings, the physics
 * gravity, the log and the key-value store. Those globals outlive a single test, so the fixture
 * puts the draw speed, sprinkle delay and fill size back afterwards. Stored values have to be
 * written before the panel is made, because it loads them while it is being set up. The number
 * format is tested by itself, without a panel.
 */
#include "game/screens/UITuning.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/KeyValueStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIComponents.h"
#include "game/decoration/BrushConfig.h"
#include "game/screens/ScreensComponents.h"
#include "game/services/Config.h"
#include "tests/support/TempFolder.h"

namespace {

using Engine::SceneObject;
using Tavi::UISlider;
using Tavi::UITuning;

class UITuningTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterUIComponents();
        Tavi::RegisterScreensComponents();
        Engine::DataFolder::SetPath(folder.Path());
        // Read from the singleton rather than assumed, since a panel writes to it; the first test
        // also expects exactly this value to survive creation.
        fillSize = Tavi::BrushConfig::Instance().VertexSize;
    }
    void TearDown() override {
        // The same 3 and 0.3 that the first test expects from a panel with nothing stored.
        Tavi::Config::SetDrawSpeed(3.0f);
        Tavi::Config::SetSprinkleDelay(0.3f);
        Tavi::BrushConfig::Instance().VertexSize = fillSize;
        Engine::DataFolder::ResetPath();
    }

    // The panel as authored: a hide toggle, the panel it shows, and a row template of a name,
    // a slider (0..1 at 0) and a number.
    UITuning& MakePanel() {
        SceneObject* root = SceneObject::Create("Tuning");
        root->AddComponent<Engine::RectTransform>();
        // The component exists before its references are filled in, so they must all be set before
        // the first tick below.
        auto* tuning = root->AddComponent<UITuning>();
        SceneObject* panel = Child(*root, "Panel");
        tuning->TunningPanel = panel;
        tuning->content = &Child(*panel, "Content")->GetTransform();
        tuning->toggleHide = Child(*root, "Hide")->AddComponent<Engine::Toggle>();
        // Switched on silently, so that creation has a real change to make: the first test then
        // finds the toggle's panel hidden.
        tuning->toggleHide->SetIsOnWithoutNotify(true);
        SceneObject* row = Child(*root, "Row");
        auto* slider = row->AddComponent<UISlider>();
        slider->txtName = Child(*row, "Name")->AddComponent<Engine::Text>();
        slider->slider = Child(*row, "Slider")->AddComponent<Engine::Slider>();
        slider->txtNumb = Child(*row, "Number")->AddComponent<Engine::Text>();
        row->SetActive(false);
        tuning->rowTemplate = row;
        // One frame at sixty per second. The rows need the template and content assigned above, so
        // they can only be built here; without it Row and Keys would have nothing to offer.
        world.Tick(1.0f / 60.0f);
        return *tuning;
    }

    static SceneObject* Child(SceneObject& parent, const char* name) {
        SceneObject* child = SceneObject::Create(name, &parent.GetTransform());
        child->AddComponent<Engine::RectTransform>();
        return child;
    }

    // Reads the text the player sees, not the slider's value, so the formatting is checked too.
    // The row is used unchecked: the key must exist.
    static std::string Number(const UITuning& tuning, const std::string& key) {
        return tuning.Row(key)->txtNumb->GetText();
    }

    // Declared before the world, so it is destroyed after it.
    Testing::TempFolder folder;
    Engine::World world;
    int fillSize = 100;
};

TEST_F(UITuningTest, CreationAppliesEveryValueOnceWithTheGravityAtThirty) {
    // A value other than the panel's own, so that the change to 30 can be seen. The row holds a
    // positive number and the physics gets it as a negative y.
    Engine::Physics::SetGravity({0, -9.81f, 0});
    Engine::LogCapture log;
    UITuning& tuning = MakePanel();
    EXPECT_EQ(tuning.Keys(),
              (std::vector<std::string>{"Draw Speed", "Sprinkle Delay", "Gravity", "Fill Size"}));
    EXPECT_EQ(Engine::Physics::Gravity(), Engine::Vector3(0, -30, 0));
    EXPECT_FLOAT_EQ(Tavi::Config::DrawSpeed(), 3.0f);
    EXPECT_FLOAT_EQ(Tavi::Config::SprinkleDelay(), 0.3f);
    EXPECT_EQ(Tavi::BrushConfig::Instance().VertexSize, fillSize);
    EXPECT_EQ(Number(tuning, "Draw Speed"), "3");
    EXPECT_EQ(Number(tuning, "Sprinkle Delay"), "0.3");
    EXPECT_EQ(Number(tuning, "Gravity"), "30");
    EXPECT_EQ(tuning.Row("Gravity")->txtName->GetText(), "Gravity");
    // One line for each of the four keys: a second load of a row would make the count larger.
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Info, "Doesn't has key "), 4u);
    EXPECT_FALSE(tuning.TunningPanel->ActiveSelf());  // the toggle went off and hid it
}

// A draw speed of 12 ends at 10 and a delay of -1 at 0, while a gravity of 42.5 passes unchanged.
// The fill size becomes the integer 120, yet its row and the log keep 120.7, so the cut happens
// only when the value is applied.
TEST_F(UITuningTest, StoredValuesAreClampedToTheirRangeAndTheFillSizeTruncated) {
    Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    store.SetFloat("tunning_Fill Size", 120.7f);
    store.SetFloat("tunning_Draw Speed", 12.0f);
    store.SetFloat("tunning_Sprinkle Delay", -1.0f);
    store.SetFloat("tunning_Gravity", 42.5f);
    Engine::LogCapture log;
    UITuning& tuning = MakePanel();
    EXPECT_EQ(Tavi::BrushConfig::Instance().VertexSize, 120);
    EXPECT_EQ(Number(tuning, "Fill Size"), "120.7");
    EXPECT_FLOAT_EQ(Tavi::Config::DrawSpeed(), 10.0f);
    EXPECT_FLOAT_EQ(Tavi::Config::SprinkleDelay(), 0.0f);
    EXPECT_EQ(Engine::Physics::Gravity(), Engine::Vector3(0, -42.5f, 0));
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Info, "Load Fill Size = 120.7"), 1u);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Info, "Doesn't has key"), 0u);
}

TEST_F(UITuningTest, SaveKeepsEveryRowAndLoadBringsThemBack) {
    UITuning& tuning = MakePanel();
    tuning.Row("Draw Speed")->SetValue(6.25f);
    tuning.Row("Fill Size")->SetValue(200.0f);
    // Setting a row applies its value at once, without a save.
    EXPECT_FLOAT_EQ(Tavi::Config::DrawSpeed(), 6.25f);
    Engine::LogCapture log;
    tuning.Save();
    Engine::KeyValueStore& store = Engine::KeyValueStore::Shared();
    EXPECT_FLOAT_EQ(store.GetFloat("tunning_Draw Speed"), 6.25f);
    // Gravity was not touched in this test: Save writes rows that still hold their default as
    // well.
    EXPECT_FLOAT_EQ(store.GetFloat("tunning_Gravity"), 30.0f);
    EXPECT_FLOAT_EQ(store.GetFloat("tunning_Fill Size"), 200.0f);
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Info, "Save Draw Speed = 6.25"), 1u);
    // Moved away from the saved values, so that Load has something to undo. It must also apply
    // what it reads: 2 goes back to 6.25 and 60 to 200.
    tuning.Row("Draw Speed")->SetValue(2.0f);
    tuning.Row("Fill Size")->SetValue(60.0f);
    tuning.Load();
    EXPECT_FLOAT_EQ(Tavi::Config::DrawSpeed(), 6.25f);
    EXPECT_EQ(Tavi::BrushConfig::Instance().VertexSize, 200);
}

TEST_F(UITuningTest, TheToggleShowsThePanelAndAKeyIsAddedOnce) {
    UITuning& tuning = MakePanel();
    tuning.toggleHide->SetIsOn(true);
    EXPECT_TRUE(tuning.TunningPanel->ActiveSelf());
    tuning.toggleHide->SetIsOn(false);
    EXPECT_FALSE(tuning.TunningPanel->ActiveSelf());
    Engine::LogCapture log;
    // A repeated key is refused before its callback runs, otherwise the lambda would fail the
    // test. The existing row stays and the count remains four.
    tuning.AddNewTunningOption("Gravity", 10, 0, 20, [](float) { FAIL() << "not applied"; });
    EXPECT_EQ(log.CountContaining(Engine::LogLevel::Error, "Already added this key: Gravity"), 1u);
    EXPECT_EQ(tuning.Keys().size(), 4u);
}

// 2.499 rounds to 2.50 and loses its last zero, giving 2.5. -0.001 rounds to zero and must not
// keep its minus sign.
TEST(UISliderFormat, ShowsAtMostTwoDecimalsWithoutTrailingZeros) {
    const std::pair<float, const char*> cases[] = {
        {3.0f, "3"},     {0.3f, "0.3"}, {120.7f, "120.7"}, {6.25f, "6.25"},
        {2.499f, "2.5"}, {0.0f, "0"},   {-0.001f, "0"},    {-5.5f, "-5.5"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(UISlider::FormatValue(value), text) << value;
}

}  // namespace
