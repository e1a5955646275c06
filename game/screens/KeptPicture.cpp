/*
 * Builds the sheet on the CPU as an array of pixels and hands it to the PNG encoder. Compose
 * floods the sheet with cream, then fills and draws each card before setting the caption below
 * them. Caption supplies the text for that strip, and Save turns the composed image into a
 * numbered file. Nothing is kept between calls, so the caller carries the image from one step to
 * the next.
 */
#include "game/screens/KeptPicture.h"

#include <cstddef>

#include "engine/render/Color32.h"
#include "engine/render/TextImage.h"
#include "engine/render/Texture2D.h"
#include "game/framework/Localization.h"

namespace Tavi {

namespace {

void Fill(Engine::ImageData& image, KeptPicture::Place place, const Engine::Color& color) {
    for (int y = 0; y < KeptPicture::CAKE_SIZE; ++y)
        for (int x = 0; x < KeptPicture::CAKE_SIZE; ++x)
            Engine::TextImage::Blend(image, place.x + x, place.y + y, color, 1.0f);
}

/// The picture scaled to the card, over the backdrop already there. A picture taken at the
/// card's size is copied pixel for pixel.
void Draw(Engine::ImageData& image, KeptPicture::Place place, const Engine::Texture* picture) {
    // The cast also yields null for a null picture, so one test covers a missing picture, another
    // texture type and one without pixels.
    const auto* pixels = dynamic_cast<const Engine::Texture2D*>(picture);
    if (!pixels || pixels->GetPixels32().empty())
        return;
    const float size = static_cast<float>(KeptPicture::CAKE_SIZE);
    for (int y = 0; y < KeptPicture::CAKE_SIZE; ++y) {
        for (int x = 0; x < KeptPicture::CAKE_SIZE; ++x) {
            // The half pixel samples at pixel centres: column 0 reads 0.5/512, which in a picture
            // 512 wide is the middle of its first texel.
            const Engine::Color color = pixels->GetPixelBilinear(
                (static_cast<float>(x) + 0.5f) / size, (static_cast<float>(y) + 0.5f) / size);
            // The picture's alpha is passed as the blend weight and the colour itself is made
            // opaque, so alpha counts once.
            Engine::TextImage::Blend(image, place.x + x, place.y + y,
                                     {color.r, color.g, color.b, 1.0f}, color.a);
        }
    }
}

}  // namespace

Engine::Color KeptPicture::SheetColor() {
    return {1.0f, 0.965f, 0.925f, 1.0f};  // #FFF6EC, the result screen's cream
}

Engine::Color KeptPicture::CaptionColor() {
    return {0.42f, 0.227f, 0.294f, 1.0f};  // #6B3A4B, the result screen's captions
}

Engine::ImageData KeptPicture::Compose(const Engine::Texture* design, const Engine::Texture* cake,
                                       const Engine::Color& backdrop, const std::string& caption) {
    Engine::ImageData image;
    image.width = WIDTH;
    image.height = HEIGHT;
    // The sheet is 1120 by 632: two cards of 512 and three margins of 32 across, and 88 + 512 + 32
    // upwards.
    image.pixels.assign(static_cast<std::size_t>(WIDTH) * HEIGHT,
                        Engine::Color32::FromColor(SheetColor()));
    // A backdrop with alpha below 1 would let the cream show through the cards.
    const Engine::Color opaqueBackdrop{backdrop.r, backdrop.g, backdrop.b, 1.0f};
    for (const auto& [place, picture] :
         {std::pair{DESIGN_PLACE, design}, std::pair{CAKE_PLACE, cake}}) {
        // Fill must come before Draw, since the transparent parts of a picture show what is
        // already on the card.
        Fill(image, place, opaqueBackdrop);
        Draw(image, place, picture);
    }
    Engine::TextSettings text;
    text.fontSize = CAPTION_FONT_SIZE;
    text.color = CaptionColor();
    text.alignment = Engine::TextAnchor::MiddleCenter;
    text.box = {static_cast<float>(WIDTH - 2 * MARGIN), static_cast<float>(CAPTION_HEIGHT)};
    // Centred at (560, 44), the middle of the strip under the cards, in a box 1056 wide that keeps
    // the side margins.
    Engine::TextImage::Draw(image, text, caption, {WIDTH * 0.5f, CAPTION_HEIGHT * 0.5f});
    return image;
}

std::string KeptPicture::Caption(int level) {
    Localization* localization = Localization::Instance();
    const std::string number = std::to_string(level);
    // Without a Localization instance the English wording is used.
    const std::string levelText =
        localization ? localization->Format("home_level", number) : "Level " + number;
    return std::string(GAME_NAME) + " \u00B7 " + levelText;
}

std::string KeptPicture::FileStem(int level) {
    return "frosting-level-" + std::to_string(level);
}

Engine::SavedPicture KeptPicture::Save(const Engine::ImageData& picture,
                                       const std::filesystem::path& folder, int level) {
    const std::vector<std::uint8_t> png = Engine::ImageFile::EncodePng(picture);
    // An empty buffer means encoding failed; returning here keeps an empty file from being
    // written.
    if (png.empty())
        return {false, {}, "the picture could not be encoded"};
    return Engine::PicturesFolder::SaveNew(folder, FileStem(level), ".png", png);
}

}  // namespace Tavi
