/*
 * Tests the video player from source to picture: preparing, playing, pausing, stopping, looping,
 * and failing on bad sources. SetUp writes a six-picture clip and creates a player without a
 * source, so each test chooses its own. Preparation runs in real time and is awaited with
 * WaitPrepared, while playback moves only with the world's ticks or an explicit Advance. One tick
 * of FRAME_SECONDS is one picture, which lets the tests name the exact frame they expect and
 * recognise it by its colour.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "TestClips.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Texture2D.h"
#include "engine/serialize/Resources.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoComponents.h"
#include "engine/video/VideoPlayer.h"

namespace {

using namespace Frosting::Test;
using Engine::VideoPlayer;

constexpr int FRAMES = 6;
constexpr float FRAME_SECONDS = 1.0f / CLIP_FPS;

class VideoPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        clipFile = folder.Path() / "promo.mp4";
        WriteClip(clipFile, FRAMES);
        player = Engine::SceneObject::Create("Video")->AddComponent<VideoPlayer>();
    }

    // Preparation runs on a worker; wait for it in real time, bounded.
    bool WaitPrepared(double seconds = 10.0) {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        // No tick happens while waiting, so a player told to play before it was prepared is still
        // on frame 0 when this returns, and tests can count ticks from there.
        while (!player->IsPrepared() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return player->IsPrepared();
    }

    // The pixel (32, 36) lies above the marker stripe, so it has the frame's own colour.
    Rgba Shown() const { return player->CurrentFrame().Pixel(CLIP_WIDTH / 2, CLIP_HEIGHT * 3 / 4); }
    Rgba OnTexture() const {
        // The same pixel read back from the texture, which also covers the step that copies the
        // decoded picture into it.
        return player->Texture()->GetPixel32(CLIP_WIDTH / 2, CLIP_HEIGHT * 3 / 4);
    }

    // Ticks so that each frame lands mid-way between two pictures.
    void TickFrames(int count) {
        for (int i = 0; i < count; ++i)
            world.Tick(FRAME_SECONDS);
    }

    // First of the members and so the last destroyed: the world and its player are gone before the
    // clip's folder is removed.
    TempFolder folder;
    std::filesystem::path clipFile;
    Engine::World world;
    VideoPlayer* player = nullptr;
};

TEST_F(VideoPlayerTest, PrepareShowsTheFirstPictureAndPlayChangesItEveryFrame) {
    player->SetUrl(clipFile.string());
    int completed = 0;
    // Set before Prepare so that the completion cannot be missed.
    player->SetPrepareCompleted([&](VideoPlayer&) { ++completed; });
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_TRUE(player->CurrentFrame().Empty());
    EXPECT_FALSE(player->Texture());
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    EXPECT_EQ(completed, 1);
    ASSERT_TRUE(player->Texture());
    // Kept for the loop below, where the player must go on updating this same texture. Whoever
    // holds it then sees each new picture without asking again.
    const auto texture = player->Texture();
    EXPECT_EQ(texture->Width(), CLIP_WIDTH);
    EXPECT_EQ(texture->Height(), CLIP_HEIGHT);
    EXPECT_TRUE(Near(OnTexture(), ColourOfFrame(0))) << Describe(OnTexture());
    EXPECT_TRUE(Near(texture->GetPixel32(1, 1), MARKER));  // row 0 is the bottom
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Width(), CLIP_WIDTH);
    EXPECT_EQ(player->Height(), CLIP_HEIGHT);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(0))) << Describe(Shown());

    // Two half steps make up one picture's time. A player that is prepared but not playing must
    // let it pass.
    world.Tick(0.05f);
    world.Tick(0.05f);
    EXPECT_EQ(player->Frame(), 0);  // not playing yet

    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    for (int i = 1; i < FRAMES; ++i) {
        // The version has to grow with each new picture, so that a holder can notice a change
        // without comparing pixels.
        const auto version = player->FrameVersion();
        world.Tick(FRAME_SECONDS);
        SCOPED_TRACE("frame " + std::to_string(i));
        EXPECT_EQ(player->Frame(), i);
        EXPECT_GT(player->FrameVersion(), version);
        EXPECT_TRUE(Near(Shown(), ColourOfFrame(i))) << Describe(Shown());
        // The previous colour must no longer match, which rules out a frame counter that runs on
        // while the picture stays.
        EXPECT_FALSE(Near(Shown(), ColourOfFrame(i - 1)));
        EXPECT_EQ(player->Texture(), texture);
        EXPECT_TRUE(Near(OnTexture(), ColourOfFrame(i))) << Describe(OnTexture());
    }
}

// A repeatable run takes the first picture in the frame after Prepare, never earlier (even
// when the worker was quick) and never later (even when it was slow).
TEST_F(VideoPlayerTest, ADeterministicWorldIsPreparedExactlyOneFrameAfterPrepare) {
    world.Clock().deterministic = true;
    player->SetUrl(clipFile.string());
    int completed = 0;
    player->SetPrepareCompleted([&](VideoPlayer&) { ++completed; });
    player->Prepare();
    // Gives the worker ample time to finish, so the player is being held back by the deterministic
    // clock and not by slow decoding.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(player->IsPrepared());
    // No wait follows this tick: if the worker were still busy, the tick itself would have to wait
    // for it.
    world.Tick(FRAME_SECONDS);
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(0)));
}

TEST_F(VideoPlayerTest, WithoutLoopingPlaybackEndsOnTheLastPicture) {
    player->SetUrl("file://" + clipFile.string());
    int ends = 0;
    player->SetLoopPointReached([&](VideoPlayer&) { ++ends; });
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    player->Play();
    // Nine ticks: five reach frame 5, the sixth runs off the end, and the last three must change
    // nothing. The end is reported once and the last picture stays.
    TickFrames(FRAMES + 3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->Frame(), FRAMES - 1);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(FRAMES - 1)));
}

TEST_F(VideoPlayerTest, LoopingStartsOverAfterTheLastPicture) {
    player->SetUrl(clipFile.string());
    player->SetLooping(true);
    int loops = 0;
    player->SetLoopPointReached([&](VideoPlayer&) { ++loops; });
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    player->Play();
    // Five ticks lead from frame 0 to frame 5, the last picture. The single tick below then wraps
    // to frame 0 and reports the first loop.
    TickFrames(FRAMES - 1);
    EXPECT_EQ(player->Frame(), FRAMES - 1);
    world.Tick(FRAME_SECONDS);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(0))) << Describe(Shown());
    // Twelve more ticks are two full rounds of six, which brings the count to 3 and the player
    // back to frame 0.
    TickFrames(2 * FRAMES);
    EXPECT_EQ(loops, 3);
    EXPECT_EQ(player->Frame(), 0);
}

TEST_F(VideoPlayerTest, StopReturnsToTheFirstPictureAndStaysPrepared) {
    player->SetUrl(clipFile.string());
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    player->Play();
    TickFrames(3);
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(player->IsPrepared());
    EXPECT_EQ(player->Frame(), 0);
    EXPECT_DOUBLE_EQ(player->Time(), 0.0);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(0)));
    // No new Prepare is needed after Stop, and counting starts from frame 0 again, so two ticks
    // give frame 2.
    player->Play();
    TickFrames(2);
    EXPECT_EQ(player->Frame(), 2);
}

TEST_F(VideoPlayerTest, TargetTextureReceivesThePictures) {
    // Made in a size that does not fit the clip, to show that the player resizes the given texture
    // to 64 by 48 in place instead of replacing it.
    auto target = std::make_shared<Engine::Texture2D>(4, 4);
    player->SetTargetTexture(target);
    player->SetUrl(clipFile.string());
    player->Play();
    ASSERT_TRUE(WaitPrepared());
    EXPECT_EQ(player->Texture(), target);
    EXPECT_EQ(target->Width(), CLIP_WIDTH);
    EXPECT_EQ(target->Height(), CLIP_HEIGHT);
    EXPECT_TRUE(Near(OnTexture(), ColourOfFrame(0)));
    TickFrames(1);
    EXPECT_TRUE(Near(OnTexture(), ColourOfFrame(1))) << Describe(OnTexture());
}

TEST_F(VideoPlayerTest, PauseHoldsThePicture) {
    player->SetUrl(clipFile.string());
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    player->Play();
    TickFrames(2);
    player->Pause();
    // 0.3 s pass while paused and must not be made up later: the first tick after resuming shows
    // frame 3, not frame 6.
    TickFrames(3);
    EXPECT_EQ(player->Frame(), 2);
    player->Play();
    TickFrames(1);
    EXPECT_EQ(player->Frame(), 3);
}

TEST_F(VideoPlayerTest, PlayBeforePreparedPreparesThenPlays) {
    player->SetUrl(clipFile.string());
    // Play alone starts the preparation and is remembered until it is done.
    player->Play();
    ASSERT_TRUE(WaitPrepared());
    EXPECT_TRUE(player->IsPlaying());
    TickFrames(2);
    EXPECT_EQ(player->Frame(), 2);
}

TEST_F(VideoPlayerTest, RunsOnRealTimeWhileTheGameIsPaused) {
    player->SetUrl(clipFile.string());
    player->Play();
    ASSERT_TRUE(WaitPrepared());
    // A time scale of zero stops scaled game time. The player must follow unscaled time, so two
    // ticks still mean two pictures.
    world.Clock().timeScale = 0.0f;
    TickFrames(2);
    EXPECT_EQ(player->Frame(), 2);
}

TEST_F(VideoPlayerTest, LongHitchCatchesUpAtMostABoundedNumberOfPictures) {
    player->SetUrl(clipFile.string());
    player->SetLooping(true);
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    player->Play();
    // 1000 seconds would be 10000 pictures. The call has to return without decoding them all,
    // still playing and with its time inside the 0.6 s clip.
    player->Advance(1000.0);
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_LT(player->Time(), FRAMES * FRAME_SECONDS);
}

TEST_F(VideoPlayerTest, ChangingTheSourceUnprepares) {
    player->SetUrl(clipFile.string());
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    const auto other = folder.Path() / "other.avi";
    WriteClip(other, 2);
    // A new source drops the prepared state and the old picture at once, even before the next
    // Prepare.
    player->SetUrl(other.string());
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_TRUE(player->CurrentFrame().Empty());
    player->Prepare();
    ASSERT_TRUE(WaitPrepared());
    EXPECT_TRUE(player->Url() == other.string());
}

TEST_F(VideoPlayerTest, ClipResourceFoundByPathWithoutExtension) {
    // The root will be a subfolder of the one that holds promo.mp4. The path "../promo" therefore
    // leads to a real, playable clip just outside the root, and the load must refuse it for where
    // it is, not because nothing is there.
    const auto assets = folder.Path() / "assets";
    std::filesystem::create_directories(assets / "XPromo" / "Mini");
    std::filesystem::copy_file(clipFile, assets / "XPromo" / "Mini" / "cake.mp4");
    Engine::RegisterVideoComponents();
    const auto previousRoot = Engine::Resources::Root();
    Engine::Resources::SetRoot(assets);
    auto clip = Engine::Resources::Load<Engine::VideoClip>("XPromo/Mini/cake");
    {
        Engine::LogCapture capture;
        for (const char* outside : {"XPromo/Mini/missing", "../promo", "/etc/passwd"})
            EXPECT_FALSE(Engine::Resources::Load<Engine::VideoClip>(outside)) << outside;
    }
    // Put back before the asserts, since a failing ASSERT leaves the test at once and would keep
    // the changed root for later tests. The clip still plays afterwards, so it does not depend on
    // the root once loaded.
    Engine::Resources::SetRoot(previousRoot);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->ResourcePath(), "XPromo/Mini/cake");

    player->SetClip(clip);
    EXPECT_TRUE(player->Url().empty());
    player->SetLooping(true);
    player->Play();
    ASSERT_TRUE(WaitPrepared());
    TickFrames(1);
    EXPECT_TRUE(Near(Shown(), ColourOfFrame(1)));
}

TEST_F(VideoPlayerTest, UnplayableSourcesWarnAndStayUnprepared) {
    std::ofstream(folder.Path() / "broken.mp4") << "not a video";
    const std::string sources[] = {
        "",
        (folder.Path() / "missing.mp4").string(),
        (folder.Path() / "broken.mp4").string(),
        "https://example.com/promo.mp4",
    };
    // One player goes through all the sources, so each failure must leave it ready to take the
    // next.
    for (const std::string& source : sources) {
        SCOPED_TRACE(source);
        Engine::LogCapture capture;
        std::string reported;
        player->SetUrl(source);
        // In place before Play, so a failure at any point from then on is recorded.
        player->SetErrorReceived([&](VideoPlayer&, const std::string& why) { reported = why; });
        player->Play();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Unlike WaitPrepared, this loop also ticks the world, so an error delivered during a
        // frame is seen as well.
        while (reported.empty() && std::chrono::steady_clock::now() < deadline) {
            world.Tick(FRAME_SECONDS);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(reported.empty());
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
        // Exactly one warning for each source: a failure is neither swallowed nor logged again on
        // later frames.
        EXPECT_EQ(capture.CountContaining(Engine::LogLevel::Warning, "cannot be played"), 1u);
    }
}

TEST_F(VideoPlayerTest, PlayOnAwakeStartsWhenEnabled) {
    auto* object = Engine::SceneObject::Create("Auto");
    // The object is inactive before the component is added, so nothing can start before the source
    // and the flag are set. Activating it is what triggers playback.
    object->SetActive(false);
    auto* autoPlayer = object->AddComponent<VideoPlayer>();
    autoPlayer->SetUrl(clipFile.string());
    autoPlayer->SetPlayOnAwake(true);
    object->SetActive(true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!autoPlayer->IsPrepared() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(autoPlayer->IsPlaying());
    // Deactivating the object stops playback without a call to Pause or Stop.
    object->SetActive(false);
    EXPECT_FALSE(autoPlayer->IsPlaying());
}

}  // namespace
