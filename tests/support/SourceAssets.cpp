// Test and benchmark binaries read the source tree's assets unless a test chooses a folder of
// its own. The game finds its assets folder where it runs instead.

#include "engine/serialize/Resources.h"

namespace {

const bool kSourceAssetsChosen = [] {
    Engine::Resources::SetRoot(FROSTING_ASSETS_DIR);
    return true;
}();

}  // namespace
