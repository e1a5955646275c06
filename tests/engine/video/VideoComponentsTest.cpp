/*
 * Checks that video clips and players work through the engine's resource and template systems. The
 * fixture registers the video components, writes a real clip into a temporary folder and makes
 * that folder the resource root. One test loads the clip by path; the other builds a player from
 * JSON, waits for its preparation and plays one picture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TestClips.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/serialize/ComponentRegistry.h"
#include "engine/serialize/Instantiate.h"
#include "engine/serialize/Resources.h"
#include "engine/serialize/Template.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoComponents.h"
#include "engine/video/VideoPlayer.h"

namespace {

using namespace Frosting::Test;

class VideoComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterVideoComponents();
        // The resource root is shared by the whole process, so the old one is kept here for
        // TearDown to put back.
        previousRoot = Engine::Resources::Root();
        std::filesystem::create_directories(folder.Path() / "XPromo" / "Mini");
        WriteClip(folder.Path() / "XPromo" / "Mini" / "cake.mp4", 4);
        Engine::Resources::SetRoot(folder.Path());
    }
    void TearDown() override {
        // Clears the cache so that no later test is handed a clip from this folder, which is about
        // to be deleted.
        Engine::Resources::ClearCache();
        Engine::Resources::SetRoot(previousRoot);
    }

    // Declared before world and therefore destroyed after it, so the files outlive any player that
    // has them open.
    TempFolder folder;
    std::filesystem::path previousRoot;
    Engine::World world;
};

TEST_F(VideoComponentsTest, ClipsLoadByResourcePath) {
    // Resource paths are relative to the root and leave out the extension; the clip knows both
    // this path and the file it was found as.
    auto clip = Engine::Resources::Load<Engine::VideoClip>("XPromo/Mini/cake");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ResourcePath(), "XPromo/Mini/cake");
    EXPECT_EQ(clip->FilePath().filename(), "cake.mp4");
    Engine::LogCapture capture;
    EXPECT_FALSE(Engine::Resources::Load<Engine::VideoClip>("XPromo/Mini/missing"));
}

TEST_F(VideoComponentsTest, TemplatePlayerGetsItsClipAndSettings) {
    EXPECT_TRUE(Engine::ComponentRegistry::Instance().Contains("Engine.VideoPlayer"));
    auto authored = Engine::Template::Parse(R"({
        "name": "VideoPlayer",
        "components": [{"type": "Engine.VideoPlayer", "fields": {
            "clip": "XPromo/Mini/cake", "isLooping": true, "playOnAwake": false}}]
    })",
                                            "XPromo/Mini/VideoPlayer.json");
    ASSERT_TRUE(authored);
    Engine::SceneObject* object = Engine::Instantiate(authored);
    ASSERT_TRUE(object);
    auto* player = object->GetComponent<Engine::VideoPlayer>();
    ASSERT_TRUE(player);
    ASSERT_TRUE(player->Clip());
    EXPECT_EQ(player->Clip()->ResourcePath(), "XPromo/Mini/cake");
    EXPECT_TRUE(player->IsLooping());
    // Still idle because the template sets playOnAwake to false; only the Play below starts it.
    EXPECT_FALSE(player->IsPlaying());

    player->Play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Preparation goes on in real time without any tick. The deadline turns a stuck worker into a
    // failure at the assert below instead of a hang.
    while (!player->IsPrepared() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(player->IsPrepared());
    // One tick of a tenth of a second is exactly one picture at 10 frames a second, so frame 1 is
    // expected. The pixel read, (32, 36), lies well above the marker stripe.
    world.Tick(1.0f / CLIP_FPS);
    EXPECT_TRUE(
        Near(player->CurrentFrame().Pixel(CLIP_WIDTH / 2, CLIP_HEIGHT * 3 / 4), ColourOfFrame(1)));
}

}  // namespace
