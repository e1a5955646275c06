#pragma once
// Turns one paragraph of text into glyphs with HarfBuzz: each character gets the first face of
// the font that has it (marks and punctuation stay with their neighbour's face), a bidi level
// (right-to-left scripts, numbers inside them), and runs of one face and level are shaped
// together so that Arabic joins and Thai and Devanagari marks sit on their letters.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Font;

/// A glyph placed on a line; x is the glyph origin in pixels from the line's left edge.
struct PlacedGlyph {
    int face = 0;
    unsigned index = 0;  // 0: no face has a glyph for the character (".notdef")
    float x = 0;
    float offsetY = 0;
    std::size_t character = 0;  // index of the first character it stands for in the paragraph
};

class TextShaper {
public:
    /// `language` is a BCP 47 tag for regional forms; empty: none.
    TextShaper(Font& font, int pixelSize, std::string language);

    void SetParagraph(std::u32string paragraph);
    const std::u32string& Paragraph() const { return paragraph_; }
    /// The paragraph starts with a right-to-left letter.
    bool RightToLeft() const { return baseLevel_ == 1; }
    /// Pixels the character takes on a line (marks and joined letters share their cluster's).
    float Advance(std::size_t character) const { return advances_[character]; }
    /// Shapes characters [start, end) as one line, appending its glyphs in visual order;
    /// returns the line's width in pixels.
    float PlaceLine(std::size_t start, std::size_t end, std::vector<PlacedGlyph>& out) const;

private:
    struct Item {
        std::size_t start = 0;
        std::size_t end = 0;
        int face = 0;
        int level = 0;
    };
    void ResolveLevels();
    void ChooseFaces();
    void MeasureCharacters();
    std::vector<Item> Items(std::size_t start, std::size_t end) const;

    Font& font_;
    int pixelSize_;
    std::string language_;
    std::u32string paragraph_;
    int baseLevel_ = 0;
    std::vector<int> levels_;
    std::vector<int> faces_;
    std::vector<float> advances_;
};

}  // namespace Engine
