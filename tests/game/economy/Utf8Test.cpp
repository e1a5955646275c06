/*
 * Tests Utf8::Repair, which keeps well-formed UTF-8 as it is and puts U+FFFD in place of bytes
 * that do not form a character, with a flag telling whether anything was replaced.
 */
#include "game/economy/Utf8.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* FFFD = "\xEF\xBF\xBD";

TEST(Utf8Test, WellFormedTextIsKept) {
    for (const std::string& text :
         {std::string(""), std::string("plain"), std::string("crème"),
          std::string("\xE2\x82\xAC \xF0\x9F\x8D\xB0"), std::string("a\0b", 3)}) {
        const Tavi::Utf8::Repaired repaired = Tavi::Utf8::Repair(text);
        EXPECT_EQ(repaired.text, text);
        EXPECT_FALSE(repaired.replacedAny);
    }
}

TEST(Utf8Test, IllFormedSequencesBecomeReplacementCharacters) {
    const std::string r = FFFD;
    // A cut-off but valid beginning counts once: E2 82 gives one mark. Bytes that cannot continue
    // the sequence count singly, so E0 80 AF gives three, since 80 may not follow E0. The first
    // literal is split because "\xFFb" would read the b as part of the hex escape.
    const std::pair<std::string, std::string> cases[] = {
        {"a\xFF"
         "b",
         "a" + r + "b"},                      // never a lead byte
        {"\x80", r},                          // lone continuation
        {"\xC0\xAF", r + r},                  // overlong lead
        {"\xE0\x80\xAF", r + r + r},          // overlong three-byte form
        {"\xED\xA0\x80", r + r + r},          // surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
        {"\xE2\x82", r},                      // truncated at the end
        {"\xE2\x82"
         "x",
         r + "x"},            // truncated in the middle
        {"\xF0\x9F\x8D", r},  // truncated four-byte form
    };
    for (const auto& [input, expected] : cases) {
        const Tavi::Utf8::Repaired repaired = Tavi::Utf8::Repair(input);
        EXPECT_EQ(repaired.text, expected);
        EXPECT_TRUE(repaired.replacedAny);
    }
}

}  // namespace
