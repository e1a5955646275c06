#pragma once

namespace Tavi {

/// Makes every type the game's scenes, levels and boxes name known to the loaders, in the
/// order the game starts with; the video player, which only the app links, is registered
/// beside it.
void RegisterGameContent();

}  // namespace Tavi
