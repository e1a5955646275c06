/*
 * Turns a scene id into its engine scene name; ids 1 to 11 index the table directly.
 */
#include "game/framework/SceneNames.h"

namespace Tavi {

std::string SceneNames::GetSceneName(SceneID id) {
    const int index = static_cast<int>(id);
    if (index < 1 || index >= static_cast<int>(ScenesNameArray.size())) {
        return std::string(INVALID_SCENE);
    }
    return std::string(ScenesNameArray[index]);
}

}  // namespace Tavi
