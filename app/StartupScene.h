#pragma once
// The scene the binary shows before the game's own screens exist: a lit, cake-like body on a
// board over a soft background.

namespace Frosting {

class StartupScene {
public:
    static void Build();
};

}  // namespace Frosting
