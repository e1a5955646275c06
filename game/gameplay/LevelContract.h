#pragma once
// What a level template must hold to be playable: a Level at its root, a cake with at least
// one surface, and steps that each offer a correct option; piping paths of at least two
// points whose sections name colours the step offers. A broken level is reported once, by
// name, and the game plays the next level of the list instead.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace Engine {
class Template;
class Transform;
}  // namespace Engine

namespace Tavi {

class DecorationStep;
class Level;

class LevelContract {
public:
    /// Everything wrong with the template, in order; empty when it is playable. The check
    /// builds a sleeping copy below `scratch` (an inactive object) and removes it again.
    static std::vector<std::string> Check(const std::shared_ptr<Engine::Template>& source,
                                          Engine::Transform& scratch);
    struct Built {
        Engine::Ref<Level> level;  // the sleeping copy, kept only when it is playable
        std::vector<std::string> problems;
    };
    /// As Check, but a playable copy stays below `scratch`: the caller moves it where it is
    /// wanted (and wakes it) instead of building the template a second time.
    static Built Build(const std::shared_ptr<Engine::Template>& source, Engine::Transform& scratch);
    /// The same for a built level that has not woken yet.
    static std::vector<std::string> Check(const Level& level);
    static std::vector<std::string> CheckStep(const DecorationStep& step);

    /// Logs the problems of `name` at error level, once per run and name.
    static void Report(const std::string& name, const std::vector<std::string>& problems);
};

}  // namespace Tavi
