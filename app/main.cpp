// The game binary `frosting`: the window (or a headless surface) and the game in it.

#include <memory>

#include "app/Application.h"
#include "app/BuiltInLibraries.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/ProcessClock.h"

int main(int argc, char** argv) {
    // Read first: the loader's and the libraries' start-up are what it measures.
    const std::optional<double> toMain = Engine::ProcessClock::MillisecondsSinceStart();
    Frosting::AppOptions options;
    if (auto exitCode = Frosting::AppOptions::Parse(argc, argv, options))
        return *exitCode;
    Frosting::BuiltInLibraries::Register();
    if (Engine::FrameLoop::ReturnsBeforeTheEnd()) {
        // The browser calls the frames after main has returned.
        static std::unique_ptr<Frosting::Application> running;
        running = std::make_unique<Frosting::Application>(std::move(options), toMain);
        return running->Run();
    }
    return Frosting::Application(std::move(options), toMain).Run();
}
