#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/CharacterSkin.h"

namespace Tavi {

// The authored character catalogue. Order matters: the first entry is the starting character
// and the fallback of every lookup.
class ShopData : public Engine::Component {
public:
    std::vector<CharacterSkin> characterSkins;

    void Reflect(Engine::Reflector& r) override { r.Field("characterSkins", characterSkins); }

    // Reads {"characterSkins":[{"id","image","name","color"}...]}, colours as "#RRGGBB[AA]" or
    // [r,g,b(,a)] in 0..1. Entries without an id are skipped; false (and the old list kept)
    // when the text is no catalogue. Problems are logged as warnings naming source.
    bool LoadCatalogue(std::string_view json, std::string_view source);
};

}  // namespace Tavi
