/*
 * Runs the screen after a win: it turns the match into stars, a praise line and a coin bonus, then
 * pays the bonus and picks the next scene. Init hides and zeroes what PopupSequence later reveals
 * step by step, once the fade-in has ended. The next button and a watched video both lead through
 * RewardFlight, which credits the profile and calls Next. Next, replay and watch share the
 * canClick latch, which Init opens again. Tween, video and picture callbacks hold a checked Ref,
 * because they can outlast the screen.
 */
#include "game/screens/UIResult.h"
#include "engine/core/Math.h"
#include "game/screens/ScreenExit.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/BurstAnimation.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Reflector.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/MainThreadDispatcher.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/platform/ToastService.h"
#include "engine/platform/Vibrator.h"
#include "engine/render/Camera.h"
#include "engine/serialize/Instantiate.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/audio/SoundManager.h"
#include "game/economy/Profile.h"
#include "game/framework/Localization.h"
#include "game/framework/Preference.h"
#include "game/framework/SceneManager.h"
#include "game/screens/GameplayPort.h"
#include "game/screens/KeptPicture.h"
#include "game/screens/UIGlobal.h"
#include "game/services/Ads.h"

namespace Tavi {

namespace {

// The three stars share 0..100 evenly; at this fill the second one is full.
constexpr float TWO_STARS = UIResult::AMOUNT_STAR * 2.0f;  // 66.666664
constexpr float FILL_SECONDS = 0.4f;
constexpr float COUNT_SECONDS = 0.4f;
// Speeds up the flight after the next button: its first wait of 0.7 s becomes about 0.47 s.
constexpr float NEXT_TIME_SCALE = 1.5f;

SceneManager* Manager() {
    return SceneManager::Instance();
}

/// A rotation drawn uniformly over all orientations.
Engine::Quaternion RandomRotation() {
    const float u1 = Engine::Random::Value();
    const float u2 = Engine::Random::Value() * 2.0f * Engine::Mathf::PI;
    const float u3 = Engine::Random::Value() * 2.0f * Engine::Mathf::PI;
    // The roots of 1 - u1 and u1 make the squares of the four components add up to 1, so the
    // quaternion needs no normalizing. Drawing three Euler angles instead would crowd the
    // orientations near the poles.
    const float a = std::sqrt(1.0f - u1);
    const float b = std::sqrt(u1);
    return Engine::Quaternion{a * std::cos(u2), a * std::sin(u2), b * std::sin(u3),
                              b * std::cos(u3)};
}

/// The frame time a timed loop is paced by; a paused first frame must not stall it.
float FirstFrameTime() {
    const float dt = Engine::Time::DeltaTime();
    // With a frame time of 0 the step in StarFill would be 0 and its loop would never reach the
    // target.
    return dt > 0.0f ? dt : 1.0f / 60.0f;
}

void SetActive(const Engine::Ref<Engine::SceneObject>& object, bool active) {
    if (object)
        object->SetActive(active);
}

}  // namespace

// ---------------------------------------------------------------- rules

int UIResult::CoinsForMatch(float match) {
    if (!(match > 0.0f))  // NaN and negative
        return MIN_COINS;
    // Twenty coins for a full match, with the fraction cut off: 0.78 gives 15. Limiting the match
    // to 1000 before the multiplication keeps the cast within int, even for infinity.
    const int coins = static_cast<int>(std::min(match, 1000.0f) * 20.0f);
    return std::max(coins, MIN_COINS);
}

int UIResult::PercentOfMatch(float match) {
    const float percent = match * 100.0f;
    if (!(percent > 0.0f))  // NaN and negative
        return 0;
    // The limit of 1000 comes before the cast because converting a float beyond int's range is
    // undefined. 0.756 gives 75, while 1.5 gives 150 and is clamped to 101.
    return std::clamp(static_cast<int>(std::min(percent, 1000.0f)), 0, 101);
}

std::vector<std::string> UIResult::ComplementTexts(int percent) {
    static const std::vector<std::string> low{"result_try_harder", "result_try_better"};
    static const std::vector<std::string> middle{"result_cool", "result_that_was_good"};
    static const std::vector<std::string> high{"result_awesome", "result_perfect_praise",
                                               "result_marvelous"};
    // Both bounds belong to the lower group: 34 is still low, 35 is middle, 67 is still middle and
    // 68 is high.
    const std::vector<std::string>& keys = percent <= 34 ? low : percent <= 67 ? middle : high;
    std::vector<std::string> lines;
    for (const std::string& key : keys)
        lines.push_back(Localization::Text(key));
    return lines;
}

std::string UIResult::GetComplementText(int percent) {
    const std::vector<std::string> lines = ComplementTexts(percent);
    // The index relies on Range leaving out its upper end. Each of the three groups has at least
    // two keys, so the list is not empty.
    return lines[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(lines.size())))];
}

// ---------------------------------------------------------------- opening

void UIResult::Init(const std::any&) {
    UIGlobal::ShowCoinInfo();
    GameplayPort& gameplay = GameplayPort::Current();
    const float match = gameplay.Match();
    xCoinClamed = false;
    // A screen kept for reuse starts every win with its buttons live again.
    canClick = true;
    sequenceDone = false;
    // Kept for the whole visit, so that the count-up, the multiplied label and both payouts start
    // from the same number.
    bonusCoin = CoinsForMatch(match);

    gameplay.GetTextureForResult();
    if (camera)
        camera->SetBackgroundColor(gameplay.BackgroundColor());
    if (leftImage) {
        leftImage->SetTexture(gameplay.PreviewTexture());
        Rotate(leftImage->GetTransform());
    }
    if (rightImage) {
        rightImage->SetTexture(gameplay.DrawTexture());
        Rotate(rightImage->GetTransform());
    }

    gameplay.HideUI();
    SetActive(nextButton, false);
    SetActive(restartButton, false);
    SetActive(watchButton, false);
    SetActive(xcoinButton, false);
    SetActive(keepButton, false);
    // A path left from an earlier win would point to another cake's picture.
    keptPicturePath.clear();
    ClearLastReward();
    if (complementText)
        complementText->GetTransform().SetLocalScale(Engine::Vector3(0));
    if (coinText) {
        // The panel around the text is hidden, not just the text; CoinCount switches it on again.
        if (Engine::Transform* panel = coinText->GetTransform().Parent())
            panel->GetSceneObject().SetActive(false);
        coinText->SetText("0");
    }
    if (xCoinText)
        xCoinText->SetText(std::to_string(bonusCoin * XCOIN));
    // Only the first star's parent is switched, so the other stars must sit under it to be hidden
    // and shown with the row.
    if (!stars.empty() && stars[0]) {
        if (Engine::Transform* parent = stars[0]->GetTransform().Parent())
            parent->GetSceneObject().SetActive(false);
    }
    for (std::size_t i = 0; i < stars.size(); ++i)
        SetStar(i, 0.0f);

    SetDotColor();
    ShowBoxProgress();
}

void UIResult::ClearLastReward() {
    SetActive(dark, false);
    if (!gemReward)
        return;
    gemReward->GetSceneObject().SetActive(false);
    // Taken off at once: the next flight counts the coins under the container.
    while (gemReward->ChildCount() > 0) {
        // Taking the last child leaves the other indices alone, and detaching it is what lowers
        // ChildCount and ends the loop.
        Engine::Transform* coin = gemReward->GetChild(gemReward->ChildCount() - 1);
        coin->SetParent(nullptr);
        Engine::Destroy(&coin->GetSceneObject());
    }
}

void UIResult::Rotate(Engine::Transform& object) {
    // The swing loops forever, so on a screen used again the old tween has to go first, or two
    // would drive the same rotation. The picture starts at 10 degrees, turns to -20 in three
    // seconds and swings back.
    Engine::Tweens::Kill(&object);
    object.SetLocalEulerAngles({0, 0, 10});
    Engine::Tweens::LocalRotate(object, {0, 0, -20}, 3.0f)
        .SetEase(Engine::Ease::InOutSine)
        .SetLoops(-1, Engine::LoopType::Yoyo);
}

void UIResult::SetDotColor() {
    // The win has already raised the profile's level: the cake just finished is the dot of
    // the level before it.
    const Profile* profile = Profile::Instance();
    // Without a profile the value 2 makes the finished level 1, the first one.
    const int level = profile ? profile->Level() : 2;
    Strip().ShowFinished(BoxProgressStrip::DotOfLevel(level - 1));
}

BoxProgressStrip UIResult::Strip() const {
    return BoxProgressStrip(boxProgress, boxProgressDots);
}

void UIResult::ShowBoxProgress() {
    Strip().Show();
}

void UIResult::HideBoxProgress() {
    Strip().Hide();
}

// ---------------------------------------------------------------- animations

void UIResult::AnimateIn() {
    const Engine::Ref<UIResult> self(this);
    // The manager is told first, and the reveal starts after that. Both the faded and the
    // immediate path go through this lambda, so the order is the same in each.
    auto shown = [self] {
        if (!self)
            return;
        if (SceneManager* manager = Manager())
            manager->OnSceneAnimatedIn(self.Get());
        self->StartRoutine(self->PopupSequence());
    };
    if (!canvasGroup) {
        shown();
        return;
    }
    canvasGroup->SetAlpha(0.0f);
    Engine::Tweens::Fade(*canvasGroup, 1.0f, 0.1f).OnComplete(shown);
}

void UIResult::AnimateOut() {
    const Engine::Ref<UIResult> self(this);
    auto gone = [self] {
        if (self)
            if (SceneManager* manager = Manager())
                manager->OnSceneAnimatedOut(self.Get());
    };
    // With nothing to fade the manager is told at once, so that it hears of the exit on this path
    // too.
    if (!canvasGroup) {
        gone();
        return;
    }
    Engine::Tweens::Fade(*canvasGroup, 0.0f, 0.1f).OnComplete(gone);
}

namespace {
// Each star rings a little higher than the one before; the coin count climbs as it counts.
constexpr float STAR_PITCH_STEP = 0.12f;
constexpr float COUNT_PITCH_STEP = 0.02f;
constexpr float COUNT_PITCH_MAX = 1.4f;

void PlayEffect(const char* key, float pitch = 1.0f) {
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlaySFX(key, pitch);
}
}  // namespace

Engine::Routine UIResult::PopupSequence() {
    // Read once, so the stars and the praise line are based on the same percentage even though
    // seconds pass between them.
    const int percent = PercentOfMatch(GameplayPort::Current().Match());
    if (!stars.empty() && stars[0]) {
        if (Engine::Transform* parent = stars[0]->GetTransform().Parent())
            parent->GetSceneObject().SetActive(true);
    }
    PlayBurst(skeLight);
    co_await Engine::WaitSeconds{0.2f};

    co_await StarFill(static_cast<float>(percent), FILL_SECONDS);

    const Preference* preference = Preference::Instance();
    if (preference && preference->VibrationOn())
        Engine::Vibrator::Current().Vibrate();
    co_await Engine::WaitSeconds{0.2f};

    if (complementText) {
        complementText->SetText(GetComplementText(percent));
        complementText->GetTransform().SetLocalScale(Engine::Vector3(0));
        PlayEffect("praise");
        // The sequence waits for this tween itself, not for a fixed time, so the coin count starts
        // when the text has finished growing.
        const Engine::Tween grow =
            Engine::Tweens::Scale(complementText->GetTransform(), 1.0f, 0.4f);
        // A named awaiter: GCC mishandles temporaries that own state inside co_await.
        const Engine::WaitUntil grown{[grow] { return !grow.IsActive(); }};
        co_await grown;
    }

    co_await CoinCount(bonusCoin, COUNT_SECONDS);
    co_await Engine::WaitSeconds{0.2f};

    // Activated at scale 0 and then grown, so the button does not flash at full size for a frame.
    // It appears about 3.2 seconds before the others start to grow.
    ShowButton(xcoinButton, 0.0f);
    if (xcoinButton)
        Engine::Tweens::Scale(xcoinButton->GetTransform(), 1.0f, 0.2f)
            .SetEase(Engine::Ease::InOutSine);
    co_await Engine::WaitSeconds{0.2f};

    // These buttons are active from here on but have no size until the wait below is over. Next
    // tests whether nextButton is active, so for that test it counts as shown already during the
    // wait.
    ShowButton(restartButton, 0.0f);
    ShowButton(nextButton, 0.0f);
    ShowButton(keepButton, 0.0f);
    if (GameplayPort::Current().CanWatchReplay())
        ShowButton(watchButton, 0.0f);
    co_await Engine::WaitSeconds{3.0f};
    // The watch button may still be inactive here when no replay is on offer; scaling it then
    // shows nothing.
    for (const auto& button : {restartButton, nextButton, keepButton, watchButton}) {
        if (button)
            Engine::Tweens::Scale(button->GetTransform(), 1.0f, 0.2f)
                .SetEase(Engine::Ease::InOutSine);
    }
    co_await Engine::WaitSeconds{0.2f};
    sequenceDone = true;
}

void UIResult::ShowButton(const Engine::Ref<Engine::SceneObject>& button, float scale) {
    if (!button)
        return;
    button->GetTransform().SetLocalScale(Engine::Vector3(scale));
    button->SetActive(true);
}

Engine::Routine UIResult::StarFill(float percent, float duration) {
    // The step is fixed by the first frame and not adjusted later. At 60 frames a second and 80
    // percent it is 80 / 60 / 0.4 = 3.33, so the fill takes about 24 frames, or 0.4 s. A percent
    // of 0 skips the loop and leaves the stars empty.
    const float step = percent * FirstFrameTime() / duration;
    float fill = 0.0f;
    // Lives as long as one fill, so each star can burst once per run and again on the next win.
    std::array<bool, 3> bursts{};
    while (fill < percent) {
        fill = std::min(percent, fill + step);
        ShowStarFill(fill, bursts);
        co_await Engine::NextFrame{};
    }
}

void UIResult::ShowStarFill(float fill, std::array<bool, 3>& bursts) {
    // Called on each frame after a star is full; the flag lets just the first call through. The
    // pitch goes 1.0, 1.12, 1.24 from star to star, and the sound plays even if the star has no
    // burst animation.
    auto burstOnce = [&](std::size_t star) {
        if (bursts[star])
            return;
        bursts[star] = true;
        PlayEffect("star", 1.0f + STAR_PITCH_STEP * static_cast<float>(star));
        if (star < skeStars.size())
            PlayBurst(skeStars[star]);
    };
    // The fill is spread over the stars from left to right. At 50 the first is full and the second
    // gets (50 - 33.33) / 33.33 = 0.5. A star bursts once the fill has moved past its end, so
    // exactly one third does not burst yet.
    if (fill <= AMOUNT_STAR) {
        SetStar(0, fill / AMOUNT_STAR);
        return;
    }
    // A long frame may step past a whole star: every star below is full and has burst.
    SetStar(0, 1.0f);
    burstOnce(0);
    if (fill <= TWO_STARS) {
        SetStar(1, (fill - AMOUNT_STAR) / AMOUNT_STAR);
        return;
    }
    SetStar(1, 1.0f);
    burstOnce(1);
    const float third = (fill - TWO_STARS) / AMOUNT_STAR;
    SetStar(2, third);
    // The last star has no next one to move on to, so it bursts early: 0.8 of it is reached at a
    // fill of about 93.3, and a match of 94 percent is rewarded like a full one.
    if (third > 0.8f)
        burstOnce(2);
}

void UIResult::SetStar(std::size_t index, float fill) {
    if (index < stars.size() && stars[index])
        stars[index]->SetFillAmount(fill);
}

void UIResult::PlayBurst(const Engine::Ref<Engine::BurstAnimation>& burst) {
    if (!burst)
        return;
    // Hiding the burst when it ends matters for the next call, which tells a running burst from a
    // finished one by its active state.
    burst->OnComplete([burst] {
        if (burst)
            burst->GetSceneObject().SetActive(false);
    });
    // A burst plays when it is shown; one still showing starts again.
    if (burst->GetSceneObject().ActiveSelf()) {
        burst->Play();
        return;
    }
    burst->GetSceneObject().SetActive(true);
    // Showing the object may have started the animation already; a second Play would then start it
    // over.
    if (!burst->IsPlaying())
        burst->Play();
}

Engine::Routine UIResult::CoinCount(int target, float duration) {
    if (coinText) {
        if (Engine::Transform* panel = coinText->GetTransform().Parent())
            panel->GetSceneObject().SetActive(true);
    }
    int amount = 0;
    int ticks = 0;
    const float interval = FirstFrameTime() * duration / 5.0f;
    while (amount < target) {
        // Counts in fives with the last step cut to the target: 17 is shown as 5, 10, 15, 17. The
        // saturating add keeps the amount from wrapping to a negative number near the int limit,
        // which would keep the loop running.
        amount = std::min(Engine::Mathf::AddSaturated(amount, 5), target);
        if (coinText)
            coinText->SetText(std::to_string(amount));
        // The pitch rises by 0.02 a tick and stops at 1.4 from the 21st tick on, when the count
        // stands at 105.
        PlayEffect("coin_count", std::min(COUNT_PITCH_MAX,
                                          1.0f + COUNT_PITCH_STEP * static_cast<float>(ticks++)));
        co_await Engine::WaitSeconds{interval};
    }
}

// ---------------------------------------------------------------- buttons

void UIResult::OnClickNext() {
    if (!canClick)
        return;
    // Closed before the flight starts, so a second press cannot start another payout, and replay
    // and watch are locked while this one runs.
    canClick = false;
    StartRoutine(RewardFlight(bonusCoin, NEXT_TIME_SCALE));
}

void UIResult::OnClickAds() {
    Ads* ads = Ads::Instance();
    if (!ads)
        return;
    const Engine::Ref<UIResult> self(this);
    // The callback may come long after the press, so the screen is checked again. States other
    // than Watched pay nothing and leave the screen as it is.
    ads->ShowRewardedVideo(REWARDED_PLACE, [self](RewardedVideoState state) {
        if (!self || state != RewardedVideoState::Watched)
            return;
        self->xCoinClamed = true;
        self->StartRoutine(self->RewardFlight(self->bonusCoin * XCOIN, 1.0f));
    });
}

UIResult::~UIResult() {
    // Destroying a std::thread that is still joinable ends the program. The join may hold up the
    // destructor until the file is written.
    if (pictureWriter.joinable())
        pictureWriter.join();
}

void UIResult::OnClickKeep() {
    // The level has been raised already: the cake on the cards is the level before.
    const Profile* profile = Profile::Instance();
    // A profile at level 5 labels the picture as 4; level 1 or a missing profile gives 1, not 0.
    const int level = std::max(1, profile ? profile->Level() - 1 : 1);
    const Engine::Color backdrop = camera ? camera->BackgroundColor() : KeptPicture::SheetColor();
    // The picture is put together before the thread starts, so the thread works on image data of
    // its own and touches neither textures nor UI objects.
    Engine::ImageData picture = KeptPicture::Compose(
        leftImage ? leftImage->Texture().get() : nullptr,
        rightImage ? rightImage->Texture().get() : nullptr, backdrop, KeptPicture::Caption(level));
    // Encoding and writing take longer than a frame: they go to a thread of their own, and
    // the outcome comes back to the main thread. One picture is written at a time.
    if (pictureWriter.joinable())
        pictureWriter.join();
    keepingPicture = true;
    const Engine::Ref<UIResult> self(this);
    // The join above must come first, because assigning to a joinable std::thread ends the
    // program. The captures are evaluated here, on the calling thread: the folder path and the job
    // are obtained before the worker starts, and the picture is moved in rather than copied.
    pictureWriter =
        std::thread([picture = std::move(picture), folder = Engine::PicturesFolder::Path(), level,
                     job = Engine::MainThreadDispatcher::BeginJobOfCurrentWorld(), self]() mutable {
            const Engine::SavedPicture saved = KeptPicture::Save(picture, folder, level);
            // If the screen is gone, a failure is still logged, without the toast.
            job.Complete([self, saved] {
                if (self)
                    self->OnPictureKept(saved);
                else if (!saved.ok)
                    Engine::Log::Warning("result: the cake picture was not saved: " + saved.error);
            });
        });
}

void UIResult::OnPictureKept(const Engine::SavedPicture& saved) {
    // Cleared before the outcome is looked at, so a failed save ends the keeping state as well.
    keepingPicture = false;
    if (!saved.ok) {
        keptPicturePath.clear();
        Engine::Log::Warning("result: the cake picture was not saved: " + saved.error);
        Engine::ToastService::Current().Show(Localization::Text("result_picture_failed"),
                                             Engine::ToastLength::Long);
        return;
    }
    keptPicturePath = saved.path;
    Engine::Log::Info("result: cake picture saved to " + saved.path.string());
    Localization* localization = Localization::Instance();
    // Without localization the bare path is shown, so the player still learns where the picture
    // is.
    Engine::ToastService::Current().Show(
        localization ? localization->Format("result_picture_saved", saved.path.string())
                     : saved.path.string(),
        Engine::ToastLength::Long);
}

void UIResult::Replay() {
    if (!canClick)
        return;
    // This way out pays no bonus: RewardFlight is not started, and the closed latch keeps the next
    // button from starting it.
    canClick = false;
    // The win raised the level, so it is taken back by one before the reload: a profile at 5 goes
    // back to 4 and the same cake is played again.
    if (Profile* profile = Profile::Instance())
        profile->SetLevel(Engine::Mathf::AddSaturated(profile->Level(), -1));
    ReloadGameplay();
}

void UIResult::ReloadGameplay() {
    HideBoxProgress();
    GameplayPort::Current().HideCompleteButton();
    if (SceneManager* manager = Manager()) {
        // The callback captures nothing and asks for the manager again, so it does not depend on
        // this screen, which it closes. The result scene is closed before the gameplay scene is
        // loaded anew.
        manager->ShowLoading(false, 1.0f, [] {
            if (SceneManager* manager = Manager()) {
                manager->CloseScene(SceneID::Result);
                manager->ReloadScene(SceneID::Gameplay);
            }
        });
    }
}

void UIResult::OnClickWatch() {
    // The replay is requested only while the latch is open, and a refusal returns before the latch
    // closes, so the other buttons stay usable. Unlike Replay, this leaves the profile's level
    // alone.
    if (!canClick || !GameplayPort::Current().AskForReplay())
        return;
    canClick = false;
    ReloadGameplay();
}

// ---------------------------------------------------------------- the reward

Engine::Routine UIResult::RewardFlight(int amount, float timeScale) {
    flightRunning = true;
    SetActive(dark, true);
    if (gemReward)
        gemReward->GetSceneObject().SetActive(true);
    LaunchRewardObjects(timeScale);
    // As long as the slowest launch tween, 0.7 s at scale 1, so the coins have spread out before
    // they are sent to the counter.
    co_await Engine::WaitSeconds{0.7f / timeScale};

    UIGlobal::ShowCoinInfo();
    FlyRewardObjectsToCounter(amount, timeScale);
    const int flying = gemReward ? gemReward->ChildCount() : 0;
    // Covers the last arrival with some time to spare. Ten coins at scale 1 land by 9 * 0.05 + 0.5
    // = 0.95 s, and the wait is 10 * 0.05 + 0.6 = 1.1 s. The stagger of 0.05 s is not scaled here
    // or in the tweens, so the two must change together.
    co_await Engine::WaitSeconds{static_cast<float>(flying) * 0.05f + 0.6f / timeScale};

    if (Profile* profile = Profile::Instance()) {
        // The profile is credited once, here; the flying coins change just the number on display.
        // Showing the amount afterwards corrects the counter when fewer coins flew than were
        // earned.
        profile->SetCoinAmount(Engine::Mathf::AddSaturated(profile->CoinAmount(), amount));
        UIGlobal::ShowCoinAmount(profile->CoinAmount());
    }
    flightRunning = false;
    Next();
}

void UIResult::LaunchRewardObjects(float timeScale) {
    // Without a container or prefab nothing flies, but RewardFlight still pays and goes on.
    if (!gemReward || !diamondPrefab)
        return;
    for (int i = 0; i < REWARD_OBJECTS; ++i) {
        Engine::SceneObject* coin = Engine::Instantiate(diamondPrefab.Get(), gemReward.Get());
        if (!coin)
            return;
        coin->SetActive(true);
        Engine::Transform& transform = coin->GetTransform();
        transform.SetLocalPosition(Engine::Vector3(0));
        transform.SetLocalRotation(RandomRotation());
        // Each coin drifts to a random point within one unit of the container's origin, and the
        // random duration keeps them from moving in step.
        Engine::Tweens::LocalMove(transform, Engine::Random::InsideUnitSphere(),
                                  Engine::Random::Range(0.3f, 0.7f) / timeScale)
            .SetEase(Engine::Ease::OutCubic);
        Engine::Tweens::LocalRotate(transform, RandomRotation(), 10.0f)
            .SetEase(Engine::Ease::Linear);
    }
}

void UIResult::FlyRewardObjectsToCounter(int amount, float timeScale) {
    if (!gemReward)
        return;
    const Engine::Vector3 target = coinTarget ? coinTarget->Position() : Engine::Vector3(0);
    const Profile* profile = Profile::Instance();
    // Read before RewardFlight credits the profile, so the arrivals count up from the old balance.
    const int coins = profile ? profile->CoinAmount() : 0;
    arrivedCoins = 0;
    const Engine::Ref<UIResult> self(this);
    for (int i = 0; i < gemReward->ChildCount(); ++i) {
        Engine::Transform& coin = *gemReward->GetChild(i);
        // The coin can be destroyed before its tween ends, so the callback checks its own Ref to
        // it, apart from the one to the screen.
        const Engine::Ref<Engine::SceneObject> object(&coin.GetSceneObject());
        Engine::Tweens::Move(coin, target, 0.5f / timeScale)
            .SetEase(Engine::Ease::InCubic)
            .SetDelay(static_cast<float>(i) * 0.05f)
            .OnComplete([self, object, amount, coins] {
                if (object)
                    object->SetActive(false);
                if (!self)
                    return;
                // Each arrival adds one to the display, up to the amount earned. With 100 coins
                // and a reward of 3 the counter shows 101, 102, 103, and later arrivals change
                // nothing.
                if (++self->arrivedCoins <= amount)
                    UIGlobal::ShowCoinAmount(
                        Engine::Mathf::AddSaturated(coins, self->arrivedCoins));
            });
    }
}

// ---------------------------------------------------------------- leaving

void UIResult::Next() {
    HideBoxProgress();
    GameplayPort& gameplay = GameplayPort::Current();
    gameplay.HideCompleteButton();
    gameplay.DestroySprinklesOffCake();
    SceneManager* manager = Manager();
    if (!manager)
        return;
    // PutCakeInBox is asked only if the next button has been activated, since the test before it
    // short-circuits. When it returns true, just the result scene closes and the gameplay scene is
    // not reloaded.
    if (nextButton && nextButton->ActiveSelf() && gameplay.PutCakeInBox()) {
        manager->CloseScene(SceneID::Result);
        return;
    }
    const Profile* profile = Profile::Instance();
    // Without a chest room in the assets the keys wait and the player goes on.
    const bool chestRoom =
        Engine::World::Current().SceneExists(SceneNames::GetSceneName(SceneID::ChestRoom));
    // Fewer than three keys, no profile or no such scene all lead to the next level.
    if (profile && profile->KeyAmount() >= 3 && chestRoom)
        LeaveForChestRoom();
    else
        LeaveForNextLevel();
}

void UIResult::LeaveForNextLevel() {
    // Used without a check because Next, which calls this, has already returned if there is no
    // manager. The same holds for LeaveForChestRoom.
    SceneManager* manager = Manager();
    manager->ShowPopupShield();
    ScreenExit::ThroughInterstitial([](SceneManager& manager) {
        manager.CloseScene(SceneID::Result);
        manager.ReloadScene(SceneID::Gameplay);
    });
}

void UIResult::LeaveForChestRoom() {
    // Here the gameplay scene is closed instead of reloaded, and the chest room opens in its
    // place. The manager is looked up again because the callback runs later.
    Manager()->ShowLoading(false, 1.0f, [] {
        if (SceneManager* manager = Manager()) {
            manager->CloseScene(SceneID::Result);
            manager->CloseScene(SceneID::Gameplay);
            manager->OpenScene(SceneID::ChestRoom, {}, SceneOpenType::Additive);
        }
    });
}

void UIResult::RemoveObjectOnTable() {
    GameplayPort::Current().DestroySprinklesOnTable();
}

void UIResult::Reflect(Engine::Reflector& r) {
    // The base class describes its own fields first. Run state such as bonusCoin, canClick and
    // arrivedCoins is left out, since Init or the flight sets it.
    Scene::Reflect(r);
    r.Field("complementText", complementText);
    r.Field("coinText", coinText);
    r.Field("xCoinText", xCoinText);
    r.Field("gemReward", gemReward);
    r.Field("diamondPrefab", diamondPrefab);
    r.Field("dark", dark);
    r.Field("coinTarget", coinTarget);
    r.Field("boxProgress", boxProgress);
    r.Field("boxProgressDots", boxProgressDots);
    r.Field("nextButton", nextButton);
    r.Field("restartButton", restartButton);
    r.Field("watchButton", watchButton);
    r.Field("xcoinButton", xcoinButton);
    r.Field("keepButton", keepButton);
    r.Field("canvasGroup", canvasGroup);
    r.Field("leftImage", leftImage);
    r.Field("rightImage", rightImage);
    r.Field("skeLight", skeLight);
    r.Field("skeStars", skeStars);
    r.Field("stars", stars);
    r.Field("camera", camera);
}

}  // namespace Tavi
