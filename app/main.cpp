// The game binary `frosting`: the window (or a headless surface) and the game in it.

#include "app/Application.h"
#include "engine/platform/ProcessClock.h"

int main(int argc, char** argv) {
    // Read first: the loader's and the libraries' start-up are what it measures.
    const std::optional<double> toMain = Engine::ProcessClock::MillisecondsSinceStart();
    Frosting::AppOptions options;
    if (auto exitCode = Frosting::AppOptions::Parse(argc, argv, options))
        return *exitCode;
    return Frosting::Application(std::move(options), toMain).Run();
}
