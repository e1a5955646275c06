/*
 * Implements colour, bounds, scalar, vector, quaternion and matrix helpers on top of glm. Angles
 * are taken and returned in degrees, and turned into radians where the trigonometry needs them.
 * Vectors too short to have a direction get a defined result, such as zero or the identity
 * rotation, so callers need not test for them first. The quaternion functions rely on the vector
 * ones for this.
 */
#include "engine/core/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Color Color::LerpUnclamped(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

void Bounds::Encapsulate(const Vector3& point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

bool Bounds::Contains(const Vector3& p) const {
    const Vector3 lo = Min(), hi = Max();
    // Points on the faces count as inside.
    return p.x >= lo.x && p.y >= lo.y && p.z >= lo.z && p.x <= hi.x && p.y <= hi.y && p.z <= hi.z;
}

Bounds Bounds::FromMinMax(const Vector3& min, const Vector3& max) {
    // Midpoint and half the size: 2 and 6 on an axis give 4 and 2.
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

namespace Mathf {

float InverseLerp(float a, float b, float value) {
    if (a == b)
        return 0.0f;
    // Also works for a falling range: from 10 to 0, the value 2.5 gives -7.5 / -10 = 0.75.
    return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself prevents overshoot and lands on it exactly.
    if (std::fabs(target - current) <= maxDelta)
        return target;
    return current + Sign(target - current) * maxDelta;
}

float Repeat(float t, float length) {
    // floor wraps negative values upwards: -30 with length 360 is -30 + 360 = 330. The clamp
    // catches results that rounding pushes just out of range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 is on its way back: 3 - |4 - 3| = 2.
    return length - std::fabs(t - length);
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // Picks the shorter way round: 10 to 350 gives 340 and then -20, while 350 to 10 stays at 20.
    if (delta > 180.0f)
        delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value; the Epsilon term keeps it above zero when both
    // are near 0.
    return std::fabs(b - a) <
           std::max(1e-06f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

}  // namespace Mathf

namespace Vectors {

Vector3 Normalized(const Vector3& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

Vector2 Normalized(const Vector2& v) {
    const float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector2(0);
}

float Angle(const Vector3& from, const Vector3& to) {
    const float denom = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    if (denom < 1e-15f)
        return 0.0f;
    // Rounding can push the quotient just past 1, where acos would return NaN.
    const float cosine = std::clamp(glm::dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(cosine) * Mathf::Rad2Deg;
}

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    const Vector3 delta = target - current;
    const float dist = glm::length(delta);
    if (dist <= maxDistance || dist == 0.0f)
        return target;
    return current + delta / dist * maxDistance;
}

Vector3 ProjectOnPlane(const Vector3& v, const Vector3& n) {
    const float sq = glm::dot(n, n);
    if (sq < 1e-15f)
        return v;
    // Dividing by the squared length means n need not be normalized.
    return v - n * (glm::dot(v, n) / sq);
}

}  // namespace Vectors

namespace Quaternions {

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(degrees * Mathf::Deg2Rad, Vectors::Normalized(axis));
}

Quaternion Euler(float x, float y, float z) {
    // Products apply from right to left: z first, then x, then y. EulerAngles takes the matrix
    // apart on the same assumption.
    return AngleAxis(y, Vectors::Up) * AngleAxis(x, Vectors::Right) *
           AngleAxis(z, Vectors::Forward);
}

namespace {
float Wrap360(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f)
        w += 360.0f;
    // A tiny negative angle plus 360 can round to exactly 360, which has to become 0.
    if (w >= 360.0f)
        w -= 360.0f;
    return w;
}
}  // namespace

Vector3 EulerAngles(const Quaternion& qIn) {
    // R = Ry * Rx * Rz; its third column and second row give the angles.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // glm matrices are column-major: m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    // asin yields -90 to 90 degrees, so Euler(100, 0, 0) comes back as about (80, 180, 180), the
    // same rotation in other angles.
    float x = std::asin(sinX);
    float y, z;
    if (std::fabs(sinX) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the roll into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {Wrap360(x * Mathf::Rad2Deg), Wrap360(y * Mathf::Rad2Deg), Wrap360(z * Mathf::Rad2Deg)};
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
    const Vector3 z = Vectors::Normalized(forward);
    if (glm::dot(z, z) == 0.0f)
        return Identity();
    Vector3 x = glm::cross(up, z);
    if (glm::dot(x, x) < 1e-12f) {
        // Forward parallel to up: any perpendicular right vector will do.
        x = glm::cross(std::fabs(z.y) < 0.9f ? Vectors::Up : Vectors::Right, z);
    }
    x = glm::normalize(x);
    // z and x are perpendicular unit vectors, so y needs no normalizing. The order z, x makes the
    // basis right-handed, as a pure rotation must be.
    const Vector3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
    const Vector3 a = Vectors::Normalized(from), b = Vectors::Normalized(to);
    const float d = glm::dot(a, b);
    if (d >= 1.0f - 1e-6f)
        return Identity();
    // For opposite directions the cross product of a and b vanishes and gives no axis, so the half
    // turn uses one perpendicular to a. Up steps in when a lies along Right.
    if (d <= -1.0f + 1e-6f) {
        Vector3 axis = glm::cross(Vectors::Right, a);
        if (glm::dot(axis, axis) < 1e-6f)
            axis = glm::cross(Vectors::Up, a);
        return glm::angleAxis(Mathf::PI, glm::normalize(axis));
    }
    // For unit vectors, 1 + d and the cross product are the wanted quaternion times twice the
    // cosine of the half angle; normalizing removes that factor.
    return glm::normalize(glm::quat(1.0f + d, glm::cross(a, b)));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::slerp(a, b, Mathf::Clamp01(t));
}

Quaternion Inverse(const Quaternion& q) {
    return glm::inverse(q);
}

float Angle(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, so the sign of the dot product is dropped.
    const float d = std::min(std::fabs(glm::dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

}  // namespace Quaternions

Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    Matrix4x4 m = glm::mat4_cast(rotation);
    // Scaling the columns of the rotation applies the scale first, then the rotation, then the
    // translation.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vector4(position, 1.0f);
    return m;
}

Vector3 MultiplyPoint(const Matrix4x4& m, const Vector3& p) {
    const Vector4 r = m * Vector4(p, 1.0f);
    // The division matters for projective matrices; a w of 0 leaves the result undivided.
    return Vector3(r) / (r.w != 0.0f ? r.w : 1.0f);
}

Vector3 MultiplyVector(const Matrix4x4& m, const Vector3& v) {
    // The 3x3 part leaves out the translation, so a direction is turned and scaled but not
    // shifted.
    return glm::mat3(m) * v;
}

}  // namespace Engine
