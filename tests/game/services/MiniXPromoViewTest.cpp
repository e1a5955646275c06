/*
 * Checks the widget that shows a promoted app's video, from preparing the clip through playing and
 * tapping to stopping. The widget takes its item, texture and texts from the manager, so each test
 * starts the manager first, then builds the widget and usually prepares a video. Play() succeeds
 * only once that preparation is complete, and Stop() moves the manager on to the next item. Shows
 * and taps are read back from the analytics journal, opened pages from the launcher's requests.
 */
#include <gtest/gtest.h>

#include "MiniXPromoFixture.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/UrlLauncher.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/video/VideoPlayer.h"
#include "game/framework/GameManager.h"
#include "game/services/MiniXPromoView.h"

namespace {

class MiniXPromoViewTest : public MiniXPromoFixture {
protected:
    // The widget as a screen lays it out: the rectangle with the video surface and two labels.
    Tavi::MiniXPromoView& MakeWidget() {
        Engine::SceneObject* root = Engine::SceneObject::Create("Widget");
        root->AddComponent<Engine::RectTransform>();
        auto* view = root->AddComponent<Tavi::MiniXPromoView>();
        Engine::SceneObject* popup = Engine::SceneObject::Create("Popup", &root->GetTransform());
        view->popup = popup->AddComponent<Engine::RectTransform>();
        view->rawImage = popup->AddComponent<Engine::RawImage>();
        // The loop runs over the addresses of the view's two text fields, so each one receives a
        // label of its own.
        for (auto* label : {&view->title, &view->incentiveText}) {
            Engine::SceneObject* object =
                Engine::SceneObject::Create("Label", &popup->GetTransform());
            object->AddComponent<Engine::RectTransform>();
            *label = object->AddComponent<Engine::Text>();
        }
        // The popup starts hidden, so a visible one later on is the work of Play().
        popup->SetActive(false);
        return *view;
    }

    // Starting offline gives the shipped list, cake_tower followed by cupcake_swirl, without any
    // server. Analytics collection is switched on before the first show because the tests read the
    // journal.
    Manager& StartShipped() {
        Manager& manager = Start(server.Url("/config"), 5, {.network = false});
        Tavi::GameManager::SetRemoteServicesOK(true);
        Sdk::Services::Get().analytics->SetAnalyticsCollectionEnabled(true);
        return manager;
    }

    // PrepareVideo() only begins the work; the frames run by Settle() complete it. The result is
    // false if the video is not ready within Settle()'s default of 8 seconds.
    bool Prepare(Manager& manager) {
        manager.PrepareVideo();
        return Settle([&] { return manager.VideoPrepared(); });
    }

    // Runs one frame before reading the journal, then keeps only the events of the widget, each as
    // its name and the id of the app.
    std::vector<std::pair<std::string, std::string>> Events() {
        Tick();
        std::vector<std::pair<std::string, std::string>> events;
        for (const auto& r : Sdk::Services::Get().analytics->Journal().Records())
            if (std::string(r["event"]).starts_with("mini_cross"))
                events.emplace_back(r["event"], r["params"]["id"]);
        return events;
    }
};

TEST_F(MiniXPromoViewTest, APreparedVideoIsShownWithItsTextsAndPictureAndTheShowIsLogged) {
    Manager& manager = StartShipped();
    Tavi::MiniXPromoView& view = MakeWidget();
    ASSERT_TRUE(Prepare(manager));
    ASSERT_TRUE(view.Play());
    EXPECT_TRUE(view.popup->GetSceneObject().ActiveSelf());
    EXPECT_EQ(view.title->GetText(), "Cake Tower");
    EXPECT_EQ(view.incentiveText->GetText(), "Stack the tallest cake!");
    // The width of 584 is the default of MiniXPromoWidth, since Start() sets no other.
    EXPECT_EQ(view.popup->SizeDelta(), Engine::Vector2(584, 660));
    ASSERT_NE(manager.VideoPlayer(), nullptr);
    EXPECT_EQ(view.rawImage->Texture(), manager.VideoPlayer()->Texture());
    // Without this check, two null textures would pass the comparison above.
    EXPECT_NE(view.rawImage->Texture(), nullptr);
    EXPECT_TRUE(view.Playing());
    // The frame number is noted first; a picture that merely stands still would never differ from
    // it.
    const auto before = manager.VideoPlayer()->Frame();
    Settle([&] { return manager.VideoPlayer()->Frame() != before; });
    EXPECT_NE(manager.VideoPlayer()->Frame(), before);  // the clip runs
    EXPECT_EQ(
        Events(),
        (std::vector<std::pair<std::string, std::string>>{{"mini_cross_show", "cake_tower"}}));
}

TEST_F(MiniXPromoViewTest, ATapOpensTheStorePageOfTheAppShown) {
    Manager& manager = StartShipped();
    Tavi::MiniXPromoView& view = MakeWidget();
    view.Click();  // nothing shown yet: nothing opened
    EXPECT_TRUE(Engine::UrlLauncher::Of(*run).Requests().empty());
    ASSERT_TRUE(Prepare(manager));
    ASSERT_TRUE(view.Play());
    view.Click();
    const auto& requests = Engine::UrlLauncher::Of(*run).Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].url, "market://details?id=com.velkora.caketower");
    EXPECT_TRUE(requests[0].accepted);
    // The show is logged before the tap, so the tap is the last event.
    EXPECT_EQ(Events().back(),
              std::make_pair(std::string("mini_cross_clicked"), std::string("cake_tower")));
}

TEST_F(MiniXPromoViewTest, WithoutAPreparedVideoTheWidgetStaysHidden) {
    Manager& manager = StartShipped();
    Tavi::MiniXPromoView& view = MakeWidget();
    // The popup is made visible by hand, so that finding it hidden afterwards proves that a failed
    // Play() hides it.
    view.popup->GetSceneObject().SetActive(true);
    EXPECT_FALSE(view.Play());
    EXPECT_FALSE(view.popup->GetSceneObject().ActiveSelf());
    manager.PrepareVideo();
    // No frame has run since PrepareVideo(), so the preparation cannot be complete yet and Play()
    // must refuse again.
    EXPECT_EQ(manager.GetVideoState(), Manager::VideoState::Preparing);
    EXPECT_FALSE(view.Play());
    EXPECT_FALSE(view.Playing());
    EXPECT_TRUE(Events().empty());
}

TEST_F(MiniXPromoViewTest, StoppingStopsTheVideoAndTheNextAppIsPreparedForTheNextShow) {
    Manager& manager = StartShipped();
    Tavi::MiniXPromoView& view = MakeWidget();
    ASSERT_TRUE(Prepare(manager));
    ASSERT_TRUE(view.Play());
    view.Stop();
    EXPECT_FALSE(manager.VideoPlayer()->IsPlaying());
    // Stop() has already moved the search on to the next app, while ShowingOne() still names the
    // one just shown. The next preparation brings the two together.
    EXPECT_EQ(ShowableId(manager), "cupcake_swirl");
    EXPECT_EQ(manager.ShowingOne()->id, "cake_tower");
    ASSERT_TRUE(Prepare(manager));
    ASSERT_TRUE(view.Play());
    EXPECT_EQ(view.title->GetText(), "Cupcake Swirl");
    view.Stop();
    EXPECT_EQ(ShowableId(manager), "cake_tower");  // the rotation wraps round
}

TEST_F(MiniXPromoViewTest, AVideoThatCannotBePreparedInTwoSecondsEndsTheRotation) {
    // The version file matches the item's version 1, so the manager accepts the cached file
    // without a download. Only opening it as a video fails.
    LeaveCache(List({Item("broken", "broken.mp4", server.Url("/broken.mp4"), 1)}), 3);
    WriteCacheFile("broken.mp4", "these bytes are no video");
    WriteCacheFile("broken.mp4.version", "1");
    Manager& manager = Start(server.Url("/config"), 3);
    Tavi::MiniXPromoView& view = MakeWidget();
    ASSERT_EQ(ShowableId(manager), "broken");
    manager.PrepareVideo();
    // Settle() allows 8 seconds, enough for the two-second limit on the preparation to run out.
    ASSERT_TRUE(Settle([&] { return manager.GetRotateState() == Manager::RotateState::None; }));
    EXPECT_EQ(manager.ShowingOne(), nullptr);
    // The video state remains Preparing after the failure, and the later PrepareVideo() call does
    // not start over.
    EXPECT_EQ(manager.GetVideoState(), Manager::VideoState::Preparing);
    EXPECT_FALSE(view.Play());
    manager.Rotate();  // a new search may find it again, but no second preparation starts
    manager.PrepareVideo();
    EXPECT_EQ(manager.ShowingOne(), nullptr);
}

}  // namespace
