/*
 * Fixes the conventions the rest of the engine's maths relies on: left-handed axes, angles in
 * degrees, Euler order and matrix order. Rotations are compared in two ways, either by turning a
 * known axis and checking where it lands, or by the absolute dot product of two quaternions. The
 * absolute value is needed because q and -q describe the same rotation, so a dot product of -1 is
 * as good as 1.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Math.h"

using namespace Engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Conventions, RotationAboutYTurnsForwardTowardsRight) {
    for (float theta : {0.0f, 30.0f, 90.0f, 135.0f, 270.0f}) {
        const Vector3 turned = Quaternions::Euler(0, theta, 0) * Vectors::Forward;
        const float rad = theta * Mathf::Deg2Rad;
        // At 90 degrees this gives (1, 0, 0), so a positive yaw turns forward towards right.
        ExpectNear(turned, {std::sin(rad), 0, std::cos(rad)});
    }
}

TEST(Conventions, LeftHandedCrossOfUpAndForwardIsRight) {
    ExpectNear(glm::cross(Vectors::Up, Vectors::Forward), Vectors::Right);
}

TEST(Conventions, EulerRotatesAboutZThenXThenY) {
    // The rightmost factor acts first on a vector: 70 about Z, then 25 about X, then 40 about Y.
    const Quaternion composed = Quaternions::AngleAxis(40, Vectors::Up) *
                                Quaternions::AngleAxis(25, Vectors::Right) *
                                Quaternions::AngleAxis(70, Vectors::Forward);
    const Quaternion euler = Quaternions::Euler(25, 40, 70);
    EXPECT_NEAR(std::fabs(glm::dot(composed, euler)), 1.0f, 1e-5f);
}

// Pairs the angles put in with the ones expected back, since equal rotations can be written with
// different numbers.
struct EulerCase {
    Vector3 input;
    Vector3 readBack;
};

// GoogleTest finds this by argument lookup and uses it to show a case by its angles, so it must
// stay in the namespace of EulerCase.
void PrintTo(const EulerCase& c, std::ostream* os) {
    *os << "(" << c.input.x << ", " << c.input.y << ", " << c.input.z << ")";
}

class EulerReadBack : public testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, GivesAnglesInZeroTo360ThatRebuildTheRotation) {
    const auto& c = GetParam();
    const Vector3 e = Quaternions::EulerAngles(Quaternions::Euler(c.input));
    // The tolerance is in degrees and wider than the default, as the angles pass through a
    // quaternion and back.
    ExpectNear(e, c.readBack, 2e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    const Quaternion rebuilt = Quaternions::Euler(e);
    EXPECT_NEAR(std::fabs(glm::dot(rebuilt, Quaternions::Euler(c.input))), 1.0f, 1e-4f);
}

// Negative and oversized angles come back wrapped: -90 as 270, -30 as 330, 405 as 45. The X angles
// stay within 45 degrees of zero, clear of gimbal lock, where the angles are not unique.
INSTANTIATE_TEST_SUITE_P(
    Angles, EulerReadBack,
    testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}}, EulerCase{{10, 20, 30}, {10, 20, 30}},
                    EulerCase{{0, -90, 0}, {0, 270, 0}}, EulerCase{{-30, 0, 0}, {330, 0, 0}},
                    EulerCase{{0, 0, 405}, {0, 0, 45}}, EulerCase{{45, 180, 350}, {45, 180, 350}}));

TEST(Conventions, EulerReadBackAtGimbalLockStillRebuildsTheRotation) {
    // At X = 90 the Y and Z turns share an axis, and (90, 30, 20) equals (90, 10, 0), so only the
    // rebuilt rotation is compared, not the angles.
    const Quaternion q = Quaternions::Euler(90, 30, 20);
    const Vector3 e = Quaternions::EulerAngles(q);
    EXPECT_NEAR(std::fabs(glm::dot(Quaternions::Euler(e), q)), 1.0f, 1e-3f);
}

TEST(Conventions, LookRotationPointsPlusZAlongForwardWithUpKeptUp) {
    const Vector3 forward = Vectors::Normalized(Vector3(1, 0.5f, 2));
    const Quaternion q = Quaternions::LookRotation(forward, Vectors::Up);
    ExpectNear(q * Vectors::Forward, forward);
    const Vector3 up = q * Vectors::Up;
    // Forward rises slightly, so up must tilt to stay perpendicular to it; its y is about 0.98.
    EXPECT_GT(up.y, 0.8f);
    EXPECT_NEAR(glm::dot(up, forward), 0.0f, 1e-5f);
    ExpectNear(Quaternions::LookRotation(Vectors::Right) * Vectors::Forward, Vectors::Right);
    // Looking straight up still gives a valid rotation.
    ExpectNear(Quaternions::LookRotation(Vectors::Up) * Vectors::Forward, Vectors::Up);
}

TEST(Mathf, AngleHelpersWrapTheShortWay) {
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
    // The value climbs to 2 and comes back, so 3 lands on 1.
    EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    // With equal ends there is no span to divide by, and the result is 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 2, 3), 0.0f);
}

TEST(Mathf, AddSaturatedStopsAtTheEndsOfTheRange) {
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    struct Case {
        int a, b, sum;
    };
    // The cases sit on both sides of each limit: MAX - 5 + 5 just fits, while MAX - 5 + 6 is held
    // at MAX.
    const Case cases[] = {
        {2, 3, 5},      {MAX, 1, MAX},   {MAX, MAX, MAX},    {MAX - 5, 5, MAX}, {MAX - 5, 6, MAX},
        {MIN, -1, MIN}, {MIN, MIN, MIN}, {MAX, -1, MAX - 1}, {MIN, MAX, -1},    {MIN + 1, -1, MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::AddSaturated(c.a, c.b), c.sum) << c.a << " + " << c.b;
}

TEST(Matrices, TrsAppliesScaleThenRotationThenTranslation) {
    const Matrix4x4 m = TRS({1, 2, 3}, Quaternions::Euler(0, 90, 0), {2, 2, 2});
    // (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and moves to (3, 2, 3); the vector form
    // below leaves out the move.
    ExpectNear(MultiplyPoint(m, {0, 0, 1}), {3, 2, 3});
    ExpectNear(MultiplyVector(m, {0, 0, 1}), {2, 0, 0});
}

}  // namespace
