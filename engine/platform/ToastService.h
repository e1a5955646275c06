#pragma once
// Short text messages shown over the game for a moment, one after another, like a phone's
// toasts. The service keeps the queue and the timing (real time, so a paused game still
// shows them); whoever draws them (the UI layer) installs a presenter that is called in
// the render phase of every frame a toast is visible.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class World;

enum class ToastLength { Short, Long };

/// What the presenter draws this frame.
struct ToastView {
    std::string text;
    /// 0..1, fading in and out at the ends.
    float alpha = 1.0f;
};

class ToastService {
public:
    static constexpr float SHORT_SECONDS = 2.0f;
    static constexpr float LONG_SECONDS = 3.5f;
    static constexpr float FADE_SECONDS = 0.15f;
    /// Toasts waiting behind the visible one; more are dropped (still recorded).
    static constexpr std::size_t MAX_WAITING = 4;

    using Presenter = std::function<void(const ToastView&)>;

    ToastService() = default;
    ~ToastService();
    ToastService(const ToastService&) = delete;
    ToastService& operator=(const ToastService&) = delete;

    /// The toasts of `world`, timed by its frames (created on first use, main thread).
    static ToastService& Of(World& world);
    static ToastService& Current();

    /// Queues a message; empty texts are ignored.
    void Show(std::string text, ToastLength length = ToastLength::Short);
    bool IsShowing() const { return !queue_.empty(); }
    /// The visible message, or empty.
    std::string CurrentText() const;
    /// The visible toast as the presenter gets it (alpha 0 when none is showing).
    ToastView CurrentView() const;
    /// Every message asked for, in order.
    const std::vector<std::string>& History() const { return history_; }

    void SetPresenter(Presenter presenter) { presenter_ = std::move(presenter); }
    /// Moves the visible toast on by `seconds` of real time.
    void Advance(float seconds);

private:
    struct Entry {
        std::string text;
        float duration = SHORT_SECONDS;
        float elapsed = 0.0f;
    };
    void Attach(World& world);
    void Present() const;

    std::deque<Entry> queue_;
    std::vector<std::string> history_;
    Presenter presenter_;
    World* world_ = nullptr;
    int dumpId_ = 0;
};

}  // namespace Engine
