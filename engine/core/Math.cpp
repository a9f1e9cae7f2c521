/*
 * Computes unit vectors, rotations, transform matrices and projections in float. Angles arrive in
 * degrees and become unit quaternions; Rotate turns a quaternion into a matrix, and TRS adds scale
 * and translation to it. EulerAngles goes the other way by reading angles off a rotation matrix,
 * so its formulas depend on the multiplication order in Euler and the two must change together. A
 * zero-length vector normalizes to zero, while a zero quaternion or a singular matrix falls back
 * to the identity.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

// A length of 1e-12 or less gives the zero vector instead of a division by almost nothing, so a
// caller that needs a real direction has to test for zero.
Vector2 Vector2::Normalized() const {
    float len = Magnitude();
    return len > 1e-12f ? *this / len : Vector2{};
}

Vector3 Vector3::Normalized() const {
    float len = Magnitude();
    return len > 1e-12f ? *this / len : Vector3{};
}

// A quaternion stores the sine and cosine of half the angle: 90 degrees about y gives half = 45
// degrees and the result (0, 0.7071, 0, 0.7071). The axis may have any length, since it is
// normalized first; a zero axis means no rotation.
Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.Normalized();
    if (n.SqrMagnitude() == 0.0f) {
        return Identity();
    }
    float half = degrees * math::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y (q = qy * qx * qz).
    Quaternion qx = AngleAxis(xDeg, {1, 0, 0});
    Quaternion qy = AngleAxis(yDeg, {0, 1, 0});
    Quaternion qz = AngleAxis(zDeg, {0, 0, 1});
    // The rightmost factor reaches the vector first, which is why qz stands last. Reordering the
    // product would break the round trip through EulerAngles.
    return qy * qx * qz;
}

Quaternion Quaternion::Normalized() const {
    float len = std::sqrt(Dot(*this, *this));
    if (len < 1e-12f) {
        return Identity();
    }
    return {x / len, y / len, z / len, w / len};
}

// The conjugate divided by the squared length, so it also undoes quaternions that are not of unit
// length. The threshold applies to the squared length here, not to the length as in Normalized.
Quaternion Quaternion::Inverse() const {
    float n = Dot(*this, *this);
    if (n < 1e-12f) {
        return Identity();
    }
    return {-x / n, -y / n, -z / n, w / n};
}

// Constant-speed blend between two unit quaternions, with t held to 0..1. From the identity to 90
// degrees about y at t = 0.5, theta is 45 degrees, both weights are about 0.541, and the result is
// a 45 degree turn.
Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = math::Clamp01(t);
    float cosTheta = Dot(a, b);
    // q and -q are the same rotation, so flipping b when the dot product is negative makes the
    // blend take the shorter way round.
    if (cosTheta < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Near-equal rotations make sinTheta almost zero and the weights below unstable. A straight
    // blend, normalized again, is close enough at this distance, which is under about 3.7 degrees
    // of rotation.
    if (cosTheta > 0.9995f) {
        Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                     a.w + (b.w - a.w) * t};
        return r.Normalized();
    }
    float theta = std::acos(cosTheta);
    float sinTheta = std::sin(theta);
    float wa = std::sin((1.0f - t) * theta) / sinTheta;
    float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, and the cap at 1 keeps rounding from pushing
    // acos out of its domain and returning NaN.
    float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.0f);
    return 2.0f * std::acos(d) * math::kRad2Deg;
}

// Expects a unit quaternion; other lengths distort the result. For 90 degrees about y and v = (0,
// 0, 1), t is (1.414, 0, 0), t * w adds (1, 0, 0), the last cross product adds (0, 0, -1), and the
// sum is (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v)
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of qy * qx * qz: rotation matrix R = Ry Rx Rz.
    Matrix4x4 r = Matrix4x4::Rotate(Normalized());
    // In this order r(1, 2) is -sin(x). Rounding can carry it slightly past 1, where asin would
    // return NaN, hence the clamp.
    float sx = math::Clamp(-r(1, 2), -1.0f, 1.0f);
    float ex = std::asin(sx);
    float ey;
    float ez;
    if (std::fabs(sx) < 0.9999f) {
        ey = std::atan2(r(0, 2), r(2, 2));
        ez = std::atan2(r(1, 0), r(1, 1));
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same axis and only their
        // combination can be recovered. All of it goes to y: Euler(90, 30, 10) reads back as (90,
        // 20, 0).
        ey = std::atan2(-r(2, 0), r(0, 0));
        ez = 0.0f;
    }
    auto wrap = [](float rad) {
        float d = rad * math::kRad2Deg;
        d = std::fmod(d, 360.0f);
        if (d < 0.0f) {
            d += 360.0f;
        }
        return d;
    };
    return {wrap(ex), wrap(ey), wrap(ez)};
}

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r(0, 0) = 1 - 2 * (yy + zz);
    r(0, 1) = 2 * (xy - wz);
    r(0, 2) = 2 * (xz + wy);
    r(1, 0) = 2 * (xy + wz);
    r(1, 1) = 1 - 2 * (xx + zz);
    r(1, 2) = 2 * (yz - wx);
    r(2, 0) = 2 * (xz - wy);
    r(2, 1) = 2 * (yz + wx);
    r(2, 2) = 1 - 2 * (xx + yy);
    return r;
}

// Scaling the columns of the rotation equals Rotate(q) * Scale(s) without a full product, so a
// point is scaled first, then rotated, then moved.
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r(row, 0) *= s.x;
        r(row, 1) *= s.y;
        r(row, 2) *= s.z;
    }
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
    Matrix4x4 r;
    r(0, 0) = 2.0f / (right - left);
    r(1, 1) = 2.0f / (top - bottom);
    r(2, 2) = -2.0f / (zFar - zNear);
    r(0, 3) = -(right + left) / (right - left);
    r(1, 3) = -(top + bottom) / (top - bottom);
    r(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return r;
}

// The camera looks down negative z: the -1 in the bottom row puts -z into w. After the divide, z =
// -zNear lands on -1 and z = -zFar on 1. The planes must differ and aspect must not be zero.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    float f = 1.0f / std::tan(fovYDeg * math::kDeg2Rad * 0.5f);
    Matrix4x4 r;
    r(0, 0) = f / aspect;
    r(1, 1) = f;
    r(2, 2) = (zFar + zNear) / (zNear - zFar);
    r(2, 3) = 2.0f * zFar * zNear / (zNear - zFar);
    r(3, 2) = -1.0f;
    r(3, 3) = 0.0f;
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += (*this)(row, k) * o(k, c);
            }
            r(row, c) = sum;
        }
    }
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 v = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    // Affine matrices give w = 1 and skip the divide; w = 0 has no finite point, so the undivided
    // value is returned.
    if (w != 0.0f && w != 1.0f) {
        v = v / w;
    }
    return v;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            r(row, c) = (*this)(c, row);
        }
    }
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting, in double for stability.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            a[row][c] = (*this)(row, c);
            a[row][c + 4] = row == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col])) {
                pivot = row;
            }
        }
        // The largest remaining entry in this column is practically zero, so the matrix is
        // singular and cannot be solved.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return Identity();
        }
        if (pivot != col) {
            for (int k = 0; k < 8; ++k) {
                std::swap(a[pivot][k], a[col][k]);
            }
        }
        double inv = 1.0 / a[col][col];
        for (int k = 0; k < 8; ++k) {
            a[col][k] *= inv;
        }
        // Clearing the column above as well as below the pivot leaves the identity on the left and
        // the inverse in columns 4 to 7, with no back substitution.
        for (int row = 0; row < 4; ++row) {
            if (row != col && a[row][col] != 0.0) {
                // Copied first, because the loop overwrites a[row][col] when k reaches col.
                double f = a[row][col];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= f * a[col][k];
                }
            }
        }
    }
    Matrix4x4 r;
    for (int row = 0; row < 4; ++row) {
        for (int c = 0; c < 4; ++c) {
            r(row, c) = static_cast<float>(a[row][c + 4]);
        }
    }
    return r;
}

}  // namespace engine
