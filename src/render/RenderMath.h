#pragma once
// The renderer's own small vector and matrix types, so the GL backend builds without the engine.
// World conventions are the engine's: Y up, +Z forward, +X right, left-handed. Matrices are
// column-major (m[column * 4 + row]), the layout GL takes without transposing.
#include <array>
#include <cmath>

namespace render {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

struct Vec2 {
    float x = 0, y = 0;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    float length() const { return std::sqrt(x * x + y * y + z * z); }
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? Vec3{x / l, y / l, z / l} : Vec3{};
    }
};

inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// Linear-space RGBA in 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

// A unit quaternion; Euler construction applies Z, then X, then Y, as the engine does.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat axisAngle(Vec3 axis, float degrees) {
        Vec3 a = axis.normalized();
        float h = degrees * kDegToRad * 0.5f, s = std::sin(h);
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat euler(float xDeg, float yDeg, float zDeg) {
        return axisAngle({0, 1, 0}, yDeg) * axisAngle({1, 0, 0}, xDeg) * axisAngle({0, 0, 1}, zDeg);
    }
    constexpr Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
};

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }
    const float* data() const { return m.data(); }

    static Mat4 identity() { return {}; }
    static Mat4 translation(Vec3 t) {
        Mat4 r;
        r.at(0, 3) = t.x;
        r.at(1, 3) = t.y;
        r.at(2, 3) = t.z;
        return r;
    }
    static Mat4 scaling(Vec3 s) {
        Mat4 r;
        r.at(0, 0) = s.x;
        r.at(1, 1) = s.y;
        r.at(2, 2) = s.z;
        return r;
    }
    static Mat4 rotation(Quat q);
    // Translation * rotation * scale: the usual object-to-world matrix.
    static Mat4 trs(Vec3 t, Quat q, Vec3 s);
    // The view matrix of an eye at `position` looking along rotation * +Z, with rotation * +Y up.
    // View space keeps the world's handedness: +X right, +Y up, +Z into the screen.
    static Mat4 view(Vec3 position, Quat rotation);
    // Perspective for a view space looking down +Z: depth near..far maps to -1..1 in GL clip space.
    static Mat4 perspective(float fovYDegrees, float aspect, float nearZ, float farZ);
    // Orthographic box [left, right] x [bottom, top] x [nearZ, farZ] to GL clip space, +Z into the screen.
    static Mat4 ortho(float left, float right, float bottom, float top, float nearZ, float farZ);

    Mat4 operator*(const Mat4& o) const;
    Vec4 operator*(Vec4 v) const;
    Vec3 transformPoint(Vec3 p) const;
    Vec3 transformDirection(Vec3 d) const;
    Mat4 inverse() const;
    Mat4 transposed() const;
    Vec3 column(int c) const { return {at(0, c), at(1, c), at(2, c)}; }
};

}  // namespace render
