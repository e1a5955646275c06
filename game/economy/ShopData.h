#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/economy/CharacterSkin.h"

namespace Engine {
class TextAsset;
}

namespace Tavi {

// The authored character catalogue. Order matters: the first entry is the starting character
// and the fallback of every lookup. The entries are either written inline or read from a
// catalogue file; the file is read when the entries are first asked for, not when the
// component wakes, so a service that wakes earlier in the same scene still finds them.
class ShopData : public Engine::Component {
public:
    std::vector<CharacterSkin> characterSkins;
    // When set, its entries replace the inline ones.
    std::shared_ptr<Engine::TextAsset> catalogue;

    void Reflect(Engine::Reflector& r) override;

    // The entries, after reading the catalogue file if it has not been read yet.
    const std::vector<CharacterSkin>& CharacterSkins();

    // Reads {"characterSkins":[{"id","image","name","color"}...]}, colours as "#RRGGBB[AA]" or
    // [r,g,b(,a)] in 0..1. Entries without an id are skipped; false (and the old list kept)
    // when the text is no catalogue. Problems are logged as warnings naming source.
    bool LoadCatalogue(std::string_view json, std::string_view source);

private:
    std::shared_ptr<Engine::TextAsset> read;  // the catalogue characterSkins came from
};

}  // namespace Tavi
