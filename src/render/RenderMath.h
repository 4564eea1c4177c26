#pragma once
// The renderer's matrix types on the engine's vectors.
// World conventions are the engine's: Y up, +Z forward, +X right, left-handed. Matrices are
// column-major (m[column * 4 + row]), the layout GL takes without transposing.
#include "platform/core/Math.h"

#include <array>
#include <cmath>

namespace render {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.0f;

// Vectors, colours and rotations are the engine's own.
using Vec2 = px::Vec2;
using Vec3 = px::Vec3;
using Color = px::Color;
using Quat = px::Quat;
using px::cross;
using px::dot;

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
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
