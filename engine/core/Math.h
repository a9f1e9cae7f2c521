/*
 * Provides small value types for positions, rotations and transforms, with the cheap operations
 * inline and the longer ones defined in Math.cpp. Vectors feed quaternions as axes or Euler
 * angles, quaternions feed matrices, and both quaternions and matrices act on vectors. Products
 * read right to left: in a * b, b is applied first. Quaternion and matrix defaults are the
 * identity, and the angles passed to or returned by these methods are in degrees.
 */
#pragma once
// Float vectors, quaternions and 4x4 matrices for transforms. Matrices are column-major
// (m[column * 4 + row]) and act on column vectors: world = localToWorld * local.

#include <cmath>

namespace engine {

// Equality here and in the other types compares floats exactly, so computed results that differ by
// rounding are unequal; use math::Approximately per component where a tolerance is wanted.
// Dividing by a zero scalar is not guarded.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float ax, float ay) : x(ax), y(ay) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y); }
    // Skips the square root, so compare it with a squared limit: (3, 4) gives 25, to be tested
    // against 5 * 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    Vector2 Normalized() const;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    // t is not clamped: going from 0 to 10 with t = 1.5 gives 15. Quaternion::Slerp does clamp.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float ax, float ay, float az = 0.0f) : x(ax), y(ay), z(az) {}
    // Explicit, so a Vector2 never turns into a Vector3 with z = 0 unnoticed.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr bool operator==(const Vector3&) const = default;

    constexpr Vector2 XY() const { return {x, y}; }
    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    Vector3 Normalized() const;

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters, as swapping a and b flips the sign: x cross y is +z, y cross x is -z.
    // Parallel inputs give zero.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Multiplies component by component, which is how Node::lossyScale stacks a local scale on its
    // parent's.
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// Lets the scalar stand on the left; the member operators only cover vector * scalar.
inline constexpr Vector3 operator*(float s, Vector3 v) {
    return v * s;
}
inline constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

// Represents a rotation when its length is 1; nothing enforces that, so long chains of products
// may need Normalized. Negating all four components keeps the rotation but makes operator== report
// a difference.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    constexpr Quaternion() = default;
    constexpr Quaternion(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    constexpr bool operator==(const Quaternion&) const = default;

    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
    // Rotation about an axis by an angle in degrees.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Euler angles in degrees, applied z, then x, then y.
    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    // For unit quaternions this is the cosine of half the angle between them, up to sign; Slerp
    // and Angle both build on that.
    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // The smallest angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    Quaternion Inverse() const;
    Quaternion Normalized() const;
    // Euler angles in degrees (each in [0, 360)), the inverse of Euler().
    Vector3 EulerAngles() const;

    // Not commutative: (a * b) * v equals a * (b * v), so a parent's rotation belongs on the left
    // of its child's.
    constexpr Quaternion operator*(Quaternion q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y + y * q.w + z * q.x - x * q.z,
                w * q.z + z * q.w + x * q.y - y * q.x, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vector3 operator*(Vector3 v) const;
};

struct Matrix4x4 {
    // Listed column by column, so the last group of four is the translation column, m[12] to
    // m[14]. Factories such as Translate rely on starting from this identity and write only what
    // differs.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static constexpr Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar);
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);

    // Takes row then column although storage runs by column: (0, 3) is m[12]. Indices are not
    // checked and must be 0..3.
    float& operator()(int row, int col) { return m[col * 4 + row]; }
    float operator()(int row, int col) const { return m[col * 4 + row]; }

    Matrix4x4 operator*(const Matrix4x4& o) const;
    bool operator==(const Matrix4x4&) const = default;

    Vector3 MultiplyPoint(Vector3 p) const;  // with perspective divide
    // Leaves out the bottom row, so it suits affine matrices such as those from TRS; a projection
    // needs MultiplyPoint.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Ignores translation, which is right for directions and offsets, but rotation and scale still
    // apply, so the length may change.
    Vector3 MultiplyVector(Vector3 v) const;
    Vector3 GetTranslation() const { return {m[12], m[13], m[14]}; }
    // The inverse, or the identity when the matrix cannot be inverted.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transpose() const;
};

namespace math {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

// NaN fails both comparisons and comes out unchanged, here and in Clamp.
inline constexpr float Clamp01(float v) {
    return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
}
// Needs lo <= hi.
inline constexpr float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline constexpr float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
// The tolerance is absolute, not relative. Around 1000 neighbouring floats are about 6e-5 apart,
// so the default eps accepts only equal values there; pass a larger one for large numbers.
inline bool Approximately(float a, float b, float eps = 1e-5f) {
    return std::fabs(a - b) <= eps;
}
}  // namespace math

}  // namespace engine
