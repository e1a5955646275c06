/*
 * Splits a paragraph into runs that share a font face and a bidi level and has the face shape each
 * run. SetParagraph must come first: it fills arrays parallel to the paragraph's code points, with
 * levels and faces before advances, because measuring cuts its runs from the other two. PlaceLine
 * then reads the same levels and faces for a slice of the paragraph, so lines can be chosen from
 * the advances and placed one by one. Levels are resolved over the whole paragraph, while visual
 * reordering is done per line, since it depends on where the line ends.
 */
#include "engine/render/TextShaper.h"

#include <hb.h>

#include <algorithm>

#include "engine/render/Font.h"
#include "engine/render/FontFace.h"

namespace Engine {
namespace {

// The bidi classes our texts need: strong letters, numbers with their separators and
// terminators, marks that follow their base, and neutrals that take their surroundings'.
enum class Bidi { L, R, EN, AN, CS, ET, NSM, WS, ON };

// HarfBuzz owns this shared default object, so it is not destroyed here.
hb_unicode_funcs_t* Unicode() {
    static hb_unicode_funcs_t* funcs = hb_unicode_funcs_get_default();
    return funcs;
}

bool IsLetter(hb_unicode_general_category_t category) {
    switch (category) {
        case HB_UNICODE_GENERAL_CATEGORY_UPPERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_LOWERCASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_TITLECASE_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_MODIFIER_LETTER:
        case HB_UNICODE_GENERAL_CATEGORY_OTHER_LETTER:
            return true;
        default:
            return false;
    }
}

bool IsMark(hb_unicode_general_category_t category) {
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_FORMAT;  // joiners, marks of direction
}

// The order of the tests matters: digits and the listed punctuation are picked out before the
// general category is asked. Whatever matches nothing, such as brackets and quotes, ends as ON and
// takes its direction from its surroundings.
Bidi Classify(char32_t c) {
    if (c >= U'0' && c <= U'9')
        return Bidi::EN;
    // The first range runs past the digits to U+066C, so the Arabic percent sign and the decimal
    // and thousands separators belong to the number without needing the separator rule in
    // ResolveLevels.
    if ((c >= 0x0660 && c <= 0x066C) || (c >= 0x06F0 && c <= 0x06F9))
        return Bidi::AN;
    if (c == U',' || c == U'.' || c == U':' || c == U'/' || c == 0x00A0)
        return Bidi::CS;
    const hb_unicode_general_category_t category = hb_unicode_general_category(Unicode(), c);
    if (c == U'%' || c == U'+' || c == U'-' || c == U'#' ||
        category == HB_UNICODE_GENERAL_CATEGORY_CURRENCY_SYMBOL)
        return Bidi::ET;
    if (IsMark(category))
        return Bidi::NSM;
    if (c == U' ' || c == U'\t')
        return Bidi::WS;
    if (IsLetter(category)) {
        const hb_script_t script = hb_unicode_script(Unicode(), c);
        // Scripts for which HarfBuzz reports anything other than right-to-left count as L.
        return hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? Bidi::R : Bidi::L;
    }
    return Bidi::ON;
}

bool IsNeutral(Bidi type) {
    return type == Bidi::WS || type == Bidi::ON || type == Bidi::CS || type == Bidi::ET;
}

/// Numbers count as right-to-left when neutrals between runs are resolved.
bool Strong(Bidi type, Bidi& direction) {
    if (type == Bidi::L) {
        direction = Bidi::L;
        return true;
    }
    if (type == Bidi::R || type == Bidi::EN || type == Bidi::AN) {
        direction = Bidi::R;
        return true;
    }
    // `direction` is left as the caller set it, so a preset default survives.
    return false;
}

/// Reverses, from the highest level down to the lowest odd one, every stretch of items at
/// that level or above: the order in which they are seen, left to right.
template <typename T>
void ReorderVisually(std::vector<T>& items) {
    // Example: in "a", Hebrew, "34" the levels are 0, 1, 2. The pass for level 2 turns "34" alone,
    // the pass for level 1 swaps the Hebrew and "34", and "a" stays first. Whole items move here;
    // their glyphs are put in order by shaping. Without an odd level, lowestOdd stays above
    // `highest` and nothing is reversed.
    int highest = 0, lowestOdd = 1000;
    for (const T& item : items) {
        highest = std::max(highest, item.level);
        if (item.level % 2 == 1)
            lowestOdd = std::min(lowestOdd, item.level);
    }
    for (int level = highest; level >= lowestOdd; --level) {
        for (std::size_t i = 0; i < items.size();) {
            if (items[i].level < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < items.size() && items[end].level >= level)
                ++end;
            std::reverse(items.begin() + static_cast<std::ptrdiff_t>(i),
                         items.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
}

}  // namespace

// The font is kept by reference, so it must outlive the shaper.
TextShaper::TextShaper(Font& font, int pixelSize, std::string language)
    : font_(font), pixelSize_(pixelSize), language_(std::move(language)) {}

void TextShaper::SetParagraph(std::u32string paragraph) {
    paragraph_ = std::move(paragraph);
    ResolveLevels();
    ChooseFaces();
    MeasureCharacters();
}

// Works on one class per character, rewritten in passes whose order matters: marks first, so that
// later passes see only real classes, then what joins numbers, then neutrals, which look at the
// finished neighbours. Only levels 0 to 2 come out, as there is no support for explicit
// embeddings.
void TextShaper::ResolveLevels() {
    const std::size_t n = paragraph_.size();
    std::vector<Bidi> types(n);
    std::transform(paragraph_.begin(), paragraph_.end(), types.begin(), Classify);
    // Digits do not decide the direction, so an empty paragraph or one without letters is
    // left-to-right.
    const auto firstStrong = std::find_if(types.begin(), types.end(),
                                          [](Bidi t) { return t == Bidi::L || t == Bidi::R; });
    baseLevel_ = firstStrong != types.end() && *firstStrong == Bidi::R ? 1 : 0;
    const Bidi base = baseLevel_ == 1 ? Bidi::R : Bidi::L;

    // Marks take their base's class; numbers after a left-to-right letter are part of it.
    Bidi lastStrong = base;
    // Going forward lets a chain of marks copy the class from one to the next. As lastStrong
    // starts at the paragraph's direction, "12" opening a left-to-right paragraph becomes L, while
    // "34" after a Hebrew word stays EN.
    for (std::size_t i = 0; i < n; ++i) {
        if (types[i] == Bidi::NSM)
            types[i] = i > 0 ? types[i - 1] : base;
        if (types[i] == Bidi::L || types[i] == Bidi::R)
            lastStrong = types[i];
        else if (types[i] == Bidi::EN && lastStrong == Bidi::L)
            types[i] = Bidi::L;
    }
    // One separator between two numbers, and terminators touching a number, join the number.
    for (std::size_t i = 1; i + 1 < n; ++i) {
        // In "1,234" the comma becomes EN and the number stays whole; in "1, 2" the comma has a
        // space after it, stays CS and is resolved as a neutral. Numbers already turned into L
        // need no joining, since a neutral between two L becomes L anyway.
        if (types[i] == Bidi::CS && types[i - 1] == types[i + 1] &&
            (types[i - 1] == Bidi::EN || types[i - 1] == Bidi::AN))
            types[i] = types[i - 1];
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (types[i] != Bidi::ET)
            continue;
        std::size_t end = i;
        while (end < n && types[end] == Bidi::ET)
            ++end;
        // The whole stretch is judged at once, so both signs in "+$5" join the number. Only EN
        // counts here; next to AN, or alone, terminators turn into ON.
        const bool touchesNumber =
            (i > 0 && types[i - 1] == Bidi::EN) || (end < n && types[end] == Bidi::EN);
        for (std::size_t k = i; k < end; ++k)
            types[k] = touchesNumber ? Bidi::EN : Bidi::ON;
        // The loop's own increment then lands on `end`.
        i = end - 1;
    }
    // Neutrals between two runs of one direction take it; others the paragraph's.
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsNeutral(types[i]))
            continue;
        std::size_t end = i;
        while (end < n && IsNeutral(types[end]))
            ++end;
        // The paragraph's edges count as its base direction. In a left-to-right paragraph, "!"
        // after a closing Hebrew word has R before it and L after it, so it takes L and is seen to
        // the right of the word.
        Bidi before = base, after = base;
        if (i > 0)
            Strong(types[i - 1], before);
        if (end < n)
            Strong(types[end], after);
        for (std::size_t k = i; k < end; ++k)
            types[k] = before == after ? before : base;
        i = end - 1;
    }
    levels_.assign(n, baseLevel_);
    for (std::size_t i = 0; i < n; ++i) {
        // Only L, R, EN and AN are left by now. Numbers sit at 2 so that they read left to right
        // inside right-to-left text, and L does the same when the paragraph itself is
        // right-to-left.
        switch (types[i]) {
            case Bidi::R:
                levels_[i] = 1;
                break;
            case Bidi::EN:
            case Bidi::AN:
                levels_[i] = 2;
                break;
            default:
                levels_[i] = baseLevel_ == 1 ? 2 : 0;
                break;
        }
    }
}

// Letters get their face from the font; everything else, digits and spaces included, first tries
// the face of the character before it. This keeps runs long, and a mark has to share its letter's
// run to be positioned on it.
void TextShaper::ChooseFaces() {
    faces_.assign(paragraph_.size(), 0);
    const auto& faces = font_.Faces();
    for (std::size_t i = 0; i < paragraph_.size(); ++i) {
        const char32_t c = paragraph_[i];
        // Classified afresh, because ResolveLevels overwrites its classes with the resolved ones.
        const Bidi type = Classify(c);
        const bool followsNeighbour = type != Bidi::L && type != Bidi::R;
        if (i > 0 && followsNeighbour &&
            faces[static_cast<std::size_t>(faces_[i - 1])]->HasGlyph(c)) {
            faces_[i] = faces_[i - 1];
        } else {
            faces_[i] = font_.FaceFor(c);
        }
    }
}

// Returns the longest stretches of equal face and level in [start, end), in text order, with
// indices into the paragraph. The range must lie inside the paragraph.
std::vector<TextShaper::Item> TextShaper::Items(std::size_t start, std::size_t end) const {
    std::vector<Item> items;
    for (std::size_t i = start; i < end; ++i) {
        if (!items.empty() && items.back().face == faces_[i] && items.back().level == levels_[i])
            items.back().end = i + 1;
        else
            items.push_back({i, i + 1, faces_[i], levels_[i]});
    }
    return items;
}

// Shapes with the whole paragraph as context, unlike PlaceLine, so the sum of the advances over a
// line can differ from the width PlaceLine returns.
void TextShaper::MeasureCharacters() {
    advances_.assign(paragraph_.size(), 0.0f);
    if (font_.Faces().empty())
        return;
    const std::u32string_view text(paragraph_);
    for (const Item& item : Items(0, paragraph_.size())) {
        FontFace& face = *font_.Faces()[static_cast<std::size_t>(item.face)];
        const ShapeRun run{text, item.start, item.end - item.start, item.level % 2 == 1, language_};
        // Several glyphs may belong to one cluster, hence the sum. Characters that do not start a
        // cluster, such as the second letter of a ligature, keep an advance of 0.
        for (const ShapedGlyph& glyph : face.Shape(run, pixelSize_))
            advances_[glyph.cluster] += glyph.advance;
    }
}

float TextShaper::PlaceLine(std::size_t start, std::size_t end,
                            std::vector<PlacedGlyph>& out) const {
    if (font_.Faces().empty() || start >= end)
        return 0.0f;
    std::vector<Item> items = Items(start, end);
    ReorderVisually(items);
    // The line alone is the context: a letter does not join across a line break.
    const std::u32string_view line = std::u32string_view(paragraph_).substr(start, end - start);
    float pen = 0;
    for (const Item& item : items) {
        FontFace& face = *font_.Faces()[static_cast<std::size_t>(item.face)];
        // Item indices count from the paragraph, the run's from the line, so `start` is taken off
        // here and added back to the cluster below.
        const ShapeRun run{line, item.start - start, item.end - item.start, item.level % 2 == 1,
                           language_};
        for (const ShapedGlyph& glyph : face.Shape(run, pixelSize_)) {
            // The offsets move this glyph alone; the pen goes on by the advance, so a shifted mark
            // does not push the next letter.
            out.push_back({item.face, glyph.index, pen + glyph.offsetX, glyph.offsetY,
                           glyph.cluster + start});
            pen += glyph.advance;
        }
    }
    return pen;
}

}  // namespace Engine
