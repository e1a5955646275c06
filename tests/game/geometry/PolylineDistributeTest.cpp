/*
 * Splits a polyline of length 8 among weighted sections and checks the length and end positions
 * each one receives. Distribute reads the weights through the section interface and writes the
 * start and finish cursors back into the same sections. The cases cover normal shares, unusable
 * weights, rounding at the end, and empty inputs.
 */
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "game/geometry/Polyline.h"
#include "game/geometry/PolylineSectionDistribution.h"

namespace Tavi {
namespace {

// Keeps its sections in a vector sized once in the constructor, so references handed out by
// GetSection stay valid.
class Sections : public PolylineSectionDistribution {
public:
    explicit Sections(std::vector<float> weights) : sections_(weights.size()) {
        for (std::size_t i = 0; i < weights.size(); ++i) {
            sections_[i].weight = weights[i];
        }
    }
    int SectionCount() const override { return static_cast<int>(sections_.size()); }
    PolylineSectionByWeight& GetSection(int index) override { return sections_[index]; }
    const PolylineSectionByWeight& operator[](int index) const { return sections_[index]; }

private:
    std::vector<PolylineSectionByWeight> sections_;
};

// Length 8: along x to 4, then up 4.
const Polyline kPath({{0, 0}, {4, 0}, {4, 4}});

// Returns only the section lengths, for tests that don't look at the positions.
std::vector<float> LengthsAfterDistribute(const std::vector<float>& weights) {
    Sections sections(weights);
    kPath.Distribute(sections);
    std::vector<float> lengths;
    for (int i = 0; i < sections.SectionCount(); ++i) {
        lengths.push_back(sections[i].Length());
    }
    return lengths;
}

TEST(PolylineDistribute, SharesFollowTheWeightsAndChainEndToEnd) {
    Sections sections({1, 1, 2});
    kPath.Distribute(sections);
    // The weights add up to 4 over a length of 8, so each unit of weight is worth 2.
    EXPECT_EQ(LengthsAfterDistribute({1, 1, 2}), (std::vector<float>{2, 2, 4}));
    EXPECT_EQ(sections[0].Start(), kPath.StartPosition());
    EXPECT_EQ(sections[0].Finish().pos, Engine::Vector2(2, 0));
    EXPECT_EQ(sections[1].Start(), sections[0].Finish());
    EXPECT_EQ(sections[1].Finish().pos, Engine::Vector2(4, 0));
    EXPECT_EQ(sections[2].Start(), sections[1].Finish());
    EXPECT_EQ(sections[2].Finish(), kPath.LastPosition());
}

TEST(PolylineDistribute, WeightsAddingUpToZeroOrLessShareEqually) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const auto& weights :
         std::vector<std::vector<float>>{{0, 0}, {-1, -3}, {1, -1}, {nan, 1}}) {
        // The plain sum decides this: 1 and -1 add up to 0, so the positive weight gets no
        // preference and both sections receive 8 / 2 = 4. A NaN makes the sum NaN, which counts as
        // unusable too.
        EXPECT_EQ(LengthsAfterDistribute(weights), (std::vector<float>{4, 4}));
    }
}

TEST(PolylineDistribute, NegativeWeightAmongPositiveOnesTakesNoShare) {
    // The shares are taken over the positive weights, 3 + 1 = 4, giving 3/4 and 1/4 of 8; dividing
    // by the plain sum of 3 would give the first section everything.
    EXPECT_EQ(LengthsAfterDistribute({3, -1, 1}), (std::vector<float>{6, 0, 2}));
}

TEST(PolylineDistribute, LastSectionEndsOnTheLastPointDespiteRounding) {
    // A seventh of 8 has no exact float value, so adding seven shares could miss the end slightly.
    Sections sections({1, 1, 1, 1, 1, 1, 1});
    kPath.Distribute(sections);
    EXPECT_EQ(sections[6].Finish(), kPath.LastPosition());
}

TEST(PolylineDistribute, NoSectionsIsANoOp) {
    Sections none({});
    kPath.Distribute(none);
}

TEST(PolylineDistribute, OnAnEmptyPolylineEverySectionIsEmptyAtTheOrigin) {
    Sections sections({1, 2});
    Polyline().Distribute(sections);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(sections[i].Length(), 0);
        EXPECT_EQ(sections[i].Start(), PolylinePosition{});
        EXPECT_EQ(sections[i].Finish(), PolylinePosition{});
    }
}

}  // namespace
}  // namespace Tavi
