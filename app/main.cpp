// The game binary `frosting`: the window (or a headless surface) and the game in it.

#include "app/Application.h"

int main(int argc, char** argv) {
    Frosting::AppOptions options;
    if (auto exitCode = Frosting::AppOptions::Parse(argc, argv, options))
        return *exitCode;
    return Frosting::Application(std::move(options)).Run();
}
