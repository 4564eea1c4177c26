#pragma once
// Procedural meshes, built on the CPU. Every shape is centred on its origin:
//   box      1 x 1 x 1
//   sphere   diameter 1
//   cylinder diameter 1, height 1
//   capsule  diameter 1, height 2 (a unit cylinder with a half sphere on each end)
//   cone     base diameter 1 at y = -0.5, apex at y = +0.5
//   plane    1 x 1 in the XZ plane, facing +Y
//   quad     1 x 1 in the XY plane, facing -Z (towards a camera looking along +Z): sprites and labels
// Triangles are wound so that cross(b - a, c - a) points out of the surface.
// A mesh is split into parts, each drawn with the material of its index: the box has two, part 0 its
// sides and bottom, part 1 its top face (a tile's face over its grout, the ground's colour band over
// its earth); every other shape is one part.
#include "render/RenderMath.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace render {

struct Vertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
};

// A run of the index list drawn with one material.
struct MeshPart {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<MeshPart> parts;  // in material order, together covering every index once
};

enum class Shape { Box, Sphere, Cylinder, Capsule, Cone, Plane, Quad };

// The shape for a mesh name as content writes it ("box", "sphere", ...); nothing for an unknown name.
std::optional<Shape> shapeFromName(std::string_view name);

MeshData buildMesh(Shape shape, int segments = 24);

MeshData buildBox();
MeshData buildSphere(int segments);
MeshData buildCylinder(int segments);
MeshData buildCapsule(int segments);
MeshData buildCone(int segments);
MeshData buildPlane();
MeshData buildQuad();

}  // namespace render
