/*
 * Compares a rendered texture with a stored PNG and reports the outcome as a gtest assertion.
 * Small differences per channel are tolerated, and so is a limited share of pixels beyond them. A
 * failed comparison leaves the actual image in the output directory for inspection.
 */
#include "tests/engine/render/GoldenImage.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/render/ImageFile.h"

namespace Engine::Testing {
namespace {
std::string GoldenPath(const std::string& name) {
    return std::string(FROSTING_GOLDEN_DIR) + "/" + name + ".png";
}
std::string ActualPath(const std::string& name) {
    return std::string(FROSTING_TEST_OUTPUT_DIR) + "/" + name + ".actual.png";
}
bool UpdateRequested() {
    const char* flag = std::getenv("FROSTING_UPDATE_GOLDENS");
    // Only the exact value "1" switches to writing; unset or anything else compares.
    return flag && std::strcmp(flag, "1") == 0;
}
}  // namespace

::testing::AssertionResult MatchesGolden(const Texture2D& actual, const std::string& name,
                                         GoldenTolerance tolerance) {
    // Returns before any comparison, so in this mode the given image becomes the golden.
    if (UpdateRequested()) {
        actual.SavePng(GoldenPath(name));
        return ::testing::AssertionSuccess() << "golden " << name << " written";
    }
    const auto golden = ImageFile::Load(GoldenPath(name));
    if (!golden) {
        actual.SavePng(ActualPath(name));
        return ::testing::AssertionFailure()
               << "no golden " << GoldenPath(name) << "; actual written to " << ActualPath(name);
    }
    // Must precede the pixel loop, which indexes the golden with the actual image's index.
    if (golden->width != actual.Width() || golden->height != actual.Height()) {
        actual.SavePng(ActualPath(name));
        return ::testing::AssertionFailure()
               << "size " << actual.Width() << "x" << actual.Height() << " differs from golden "
               << golden->width << "x" << golden->height;
    }
    const auto& pixels = actual.GetPixels32();
    std::size_t outliers = 0;
    int worst = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const Color32 a = pixels[i], g = golden->pixels[i];
        // The worst channel decides: differences of 2, 0, 5 and 0 count as 5.
        const int diff = std::max(
            {std::abs(a.r - g.r), std::abs(a.g - g.g), std::abs(a.b - g.b), std::abs(a.a - g.a)});
        worst = std::max(worst, diff);
        if (diff > tolerance.channel)
            ++outliers;
    }
    // A fraction of 0.01 on 256 pixels allows 2.56, so two outliers pass and three fail.
    const double allowed = tolerance.outlierFraction * static_cast<double>(pixels.size());
    if (static_cast<double>(outliers) > allowed) {
        actual.SavePng(ActualPath(name));
        return ::testing::AssertionFailure()
               << outliers << " pixels differ by more than " << tolerance.channel << " (worst "
               << worst << "); actual written to " << ActualPath(name);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Engine::Testing
