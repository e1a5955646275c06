/*
 * Places the authored sections along the flattened guide and, for a preview, runs the expected
 * sets over them with Begin and MoveTo; Init has to come first, because ShowPreview reads the
 * start and finish it gives the sections.
 */
#include "game/tools/sprinkles/SprinklePath.h"

#include "engine/core/Log.h"
#include "engine/core/Reflector.h"
#include "game/geometry/Path.h"
#include "game/geometry/Polyline.h"
#include "game/tools/sprinkles/Sprinkles.h"

namespace Tavi {

void SprinklePath::Init(const Engine::Transform& transformation) {
    poly = std::make_shared<Polyline>(path, transformation);
    poly->Distribute(*this);
}

void SprinklePath::ShowPreview(std::span<const Engine::Ref<Sprinkles>> options) {
    for (const SprinklesSection& section : sections) {
        for (int k : section.options) {
            if (k < 0 || k >= static_cast<int>(options.size()) || !options[k]) {
                Engine::Log::Warning("SprinklePath: a section expects an option the step lacks");
                continue;
            }
            Sprinkles& kind = *options[static_cast<std::size_t>(k)];
            // With strew off nothing drops at the section's start; MoveTo drops pieces for each
            // spacing it crosses, and None lays them at rest.
            kind.Begin(poly, section.Start(), SprinkleAnimation::None, false);
            kind.MoveTo(section.Finish());
        }
    }
}

void SprinklePath::Reflect(Engine::Reflector& r) {
    r.Field("path", path);
    r.Field("sections", sections);
}

}  // namespace Tavi
