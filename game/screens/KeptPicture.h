#pragma once
// The picture the player keeps of a finished level: the design and the player's cake side by
// side on a cream sheet, each on the level's backdrop colour, with the level and the game's
// name in a caption strip below them, saved as a PNG into the pictures folder.

#include <filesystem>
#include <string>

#include "engine/core/Math.h"
#include "engine/platform/PicturesFolder.h"
#include "engine/render/ImageFile.h"

namespace Engine {
class Texture;
}  // namespace Engine

namespace Tavi {

class KeptPicture {
public:
    /// Each cake is drawn at this size (the result screen's pictures are taken at it).
    static constexpr int CAKE_SIZE = 512;
    static constexpr int MARGIN = 32;
    static constexpr int CAPTION_HEIGHT = 88;
    static constexpr int CAPTION_FONT_SIZE = 40;
    static constexpr int WIDTH = 2 * CAKE_SIZE + 3 * MARGIN;
    static constexpr int HEIGHT = CAKE_SIZE + MARGIN + CAPTION_HEIGHT;
    static constexpr const char* GAME_NAME = "Frosting";

    /// The sheet with `design` on the left and `cake` on the right, both over `backdrop`; a
    /// picture that is missing or has no CPU pixels leaves its place plain.
    static Engine::ImageData Compose(const Engine::Texture* design, const Engine::Texture* cake,
                                     const Engine::Color& backdrop, const std::string& caption);
    /// "Frosting · Level N" in the player's language.
    static std::string Caption(int level);
    /// The file name without its extension for level N.
    static std::string FileStem(int level);
    /// Encodes and writes the picture as a new file of `folder`.
    static Engine::SavedPicture Save(const Engine::ImageData& picture,
                                     const std::filesystem::path& folder, int level);

    /// A cake's square on the sheet, pixels from the bottom left.
    struct Place {
        int x = 0;
        int y = 0;
    };
    static constexpr Place DESIGN_PLACE{MARGIN, CAPTION_HEIGHT};
    static constexpr Place CAKE_PLACE{2 * MARGIN + CAKE_SIZE, CAPTION_HEIGHT};
    /// The sheet around the cards and the caption's colour.
    static Engine::Color SheetColor();
    static Engine::Color CaptionColor();
};

}  // namespace Tavi
