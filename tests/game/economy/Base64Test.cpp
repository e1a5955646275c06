/*
 * Checks the Base64 coder in both directions with known pairs and a long round trip, and where
 * Decode draws the line between blanks it skips and text it refuses.
 */
#include "game/economy/Base64.h"

#include <gtest/gtest.h>

#include <random>

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

TEST(Base64Test, Rfc4648Vectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(Tavi::Base64::Encode(Bytes(plain)), encoded);
        EXPECT_EQ(Tavi::Base64::Decode(encoded), Bytes(plain)) << encoded;
    }
}

TEST(Base64Test, AllByteValuesRoundTripWithoutLineBreaks) {
    std::vector<std::uint8_t> bytes(3000);
    // The fixed seed gives the same bytes on each run; 3000 bytes make 4000 characters, long
    // enough for line wrapping to show.
    std::mt19937 random(7);
    for (auto& b : bytes) {
        b = static_cast<std::uint8_t>(random());
    }
    const std::string text = Tavi::Base64::Encode(bytes);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Tavi::Base64::Decode(text), bytes);
}

TEST(Base64Test, WhiteSpaceIsSkipped) {
    EXPECT_EQ(Tavi::Base64::Decode(" Zm9v\r\nYmFy\n"), Bytes("foobar"));
}

// Missing, surplus or misplaced padding, anything after padding, and characters outside the
// standard alphabet, including the URL variant's - and _.
TEST(Base64Test, MalformedTextIsRefused) {
    for (const char* text : {"Zm9", "Zm9vY", "Zm9v!mFy", "Zg=", "Z===", "====", "Zg==Zg==", "Z=g=",
                             "Zm9v\x80", "Zm-v", "Zm_v"}) {
        EXPECT_FALSE(Tavi::Base64::Decode(text)) << text;
    }
}

}  // namespace
