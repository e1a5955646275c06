#pragma once
// One loaded engine scene: a named set of root objects. Screens are loaded additively.

#include <string>
#include <vector>

namespace Engine {

class Transform;
class SceneObject;

struct EngineScene {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
    bool building = false;
    std::vector<Transform*> roots;

    std::vector<SceneObject*> GetRootObjects() const;
    int RootCount() const { return static_cast<int>(roots.size()); }
};

}  // namespace Engine
