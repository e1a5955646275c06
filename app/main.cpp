// The game binary `frosting`: the window (or a headless surface) and the game in it.

#include "app/Application.h"

int main(int argc, char** argv) {
    Engine::AppOptions options;
    if (auto exitCode = Engine::AppOptions::Parse(argc, argv, options))
        return *exitCode;
    return Frosting::Application(std::move(options)).Run();
}
