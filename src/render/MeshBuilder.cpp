/*
 * Generates vertex and index lists for the basic shapes. Each build function feeds a local Builder
 * with flat faces, discs or a profile turned about the Y axis, then calls take() for the result.
 * Callers supply outward normals, and the Builder derives the winding from them, so corner order
 * within a triangle need not be worked out by hand. Parts are runs of the index list, so geometry
 * has to be added in material order.
 */
#include "render/MeshBuilder.h"

#include <cmath>

namespace render {

namespace {

// Accumulates one mesh. Vertices are appended without merging, so faces that meet at an edge can
// keep different normals there.
class Builder {
public:
    // The returned index is what triangle() and quad() expect, and it stays valid because vertices
    // are never removed.
    std::uint32_t vertex(Vec3 p, Vec3 n, Vec2 uv) {
        data.vertices.push_back({p, n, uv});
        return static_cast<std::uint32_t>(data.vertices.size() - 1);
    }

    // Adds a triangle facing the way its vertex normals point; drops triangles with no area
    // (the poles of a sphere give some).
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        const Vertex& va = data.vertices[a];
        const Vertex& vb = data.vertices[b];
        const Vertex& vc = data.vertices[c];
        Vec3 faceNormal = cross(vb.position - va.position, vc.position - va.position);
        // The cross product's length is twice the triangle's area, so this drops triangles whose
        // corners coincide or lie on a line.
        if (faceNormal.length() < 1e-9f) return;
        // A negative dot product means the winding opposes the summed normals, and swapping two
        // corners reverses it. Wrong normals would therefore turn the face inside out.
        if (dot(faceNormal, va.normal + vb.normal + vc.normal) < 0) std::swap(b, c);
        data.indices.insert(data.indices.end(), {a, b, c});
    }

    // Corners go around the perimeter, since the split runs along the diagonal a-c. When two
    // neighbouring corners coincide, one half is dropped and the other still closes the surface.
    void quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        triangle(a, b, c);
        triangle(a, c, d);
    }

    // Closes the current part: the indices added since the previous one.
    void endPart() {
        // Starts where the previous part ended, which keeps the parts contiguous. For the box, the
        // first five faces give {0, 30} and the top gives {30, 6}.
        std::uint32_t first = data.parts.empty() ? 0 : data.parts.back().firstIndex + data.parts.back().indexCount;
        data.parts.push_back({first, static_cast<std::uint32_t>(data.indices.size()) - first});
    }

    // The finished mesh; what was not closed into a part yet becomes the last part.
    MeshData take() {
        std::uint32_t covered = data.parts.empty() ? 0 : data.parts.back().firstIndex + data.parts.back().indexCount;
        if (data.parts.empty() || covered < data.indices.size()) endPart();
        // Moves the data out, so the Builder is finished after this call.
        return std::move(data);
    }

    // A surface of revolution about Y. Each profile point is (radius, height) with its normal in the
    // (radial, up) plane; neighbouring points make one band of quads.
    struct ProfilePoint {
        float radius, y, normalRadial, normalUp, v;
    };
    void lathe(const std::vector<ProfilePoint>& profile, int segments) {
        // Offsets the indices below, so a surface can be added after other geometry.
        std::uint32_t base = static_cast<std::uint32_t>(data.vertices.size());
        for (const auto& p : profile) {
            // One vertex more than there are segments: the first and last share a position but
            // need u = 0 and u = 1, or the texture would run backwards across the last quad.
            for (int s = 0; s <= segments; ++s) {
                float u = static_cast<float>(s) / segments;
                float angle = u * 2 * kPi;
                float sx = std::sin(angle), cz = std::cos(angle);
                vertex({p.radius * sx, p.y, p.radius * cz}, Vec3{p.normalRadial * sx, p.normalUp, p.normalRadial * cz}.normalized(),
                       {u, p.v});
            }
        }
        std::uint32_t ring = static_cast<std::uint32_t>(segments + 1);
        for (std::uint32_t i = 0; i + 1 < profile.size(); ++i)
            for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
                // Corners a and b lie on one ring, d and c directly above them on the next. With
                // 24 segments a ring has 25 vertices, so base 0, i = 1, s = 2 gives 27, 28, 53,
                // 52.
                std::uint32_t a = base + i * ring + s, b = a + 1, c = a + ring + 1, d = a + ring;
                quad(a, b, c, d);
            }
    }

    // A flat disc at height y facing up (+1) or down (-1).
    void disc(float radius, float y, float facing, int segments) {
        // The disc makes its own rim vertices even where a side wall already has some, because a
        // cap needs a straight up or down normal for a sharp edge.
        std::uint32_t centre = vertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
        std::uint32_t first = static_cast<std::uint32_t>(data.vertices.size());
        for (int s = 0; s <= segments; ++s) {
            float angle = static_cast<float>(s) / segments * 2 * kPi;
            float sx = std::sin(angle), cz = std::cos(angle);
            vertex({radius * sx, y, radius * cz}, {0, facing, 0}, {0.5f + 0.5f * sx, 0.5f + 0.5f * cz});
        }
        // The same order serves both facings, as triangle() flips it to match the normal.
        for (int s = 0; s < segments; ++s) triangle(centre, first + s, first + s + 1);
    }

    MeshData data;
};

}  // namespace

// Matching is exact and case-sensitive.
std::optional<Shape> shapeFromName(std::string_view name) {
    if (name == "box" || name == "cube") return Shape::Box;
    if (name == "sphere") return Shape::Sphere;
    if (name == "cylinder") return Shape::Cylinder;
    if (name == "capsule") return Shape::Capsule;
    if (name == "cone") return Shape::Cone;
    if (name == "plane") return Shape::Plane;
    if (name == "quad") return Shape::Quad;
    return std::nullopt;
}

// The segment count has no effect on the box, plane and quad.
MeshData buildMesh(Shape shape, int segments) {
    switch (shape) {
        case Shape::Box: return buildBox();
        case Shape::Sphere: return buildSphere(segments);
        case Shape::Cylinder: return buildCylinder(segments);
        case Shape::Capsule: return buildCapsule(segments);
        case Shape::Cone: return buildCone(segments);
        case Shape::Plane: return buildPlane();
        case Shape::Quad: return buildQuad();
    }
    // Reached only by a value outside the enumerators, which gets a box.
    return buildBox();
}

MeshData buildBox() {
    Builder b;
    // Each face: its normal and two in-plane axes spanning it.
    struct Face {
        Vec3 normal, u, v;
    };
    // The sides and the bottom (part 0), then the top (part 1).
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
        {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    };
    for (const Face& f : faces) {
        // Only the top face has a positive y normal. It must stay last in the table, because this
        // call closes everything before it as part 0.
        if (f.normal.y > 0) b.endPart();
        Vec3 c = f.normal * 0.5f;
        // Maps signs to a corner of the unit cube: on the top face, (1, -1) gives (0.5, 0.5,
        // -0.5).
        auto corner = [&](float su, float sv) { return c + f.u * (0.5f * su) + f.v * (0.5f * sv); };
        std::uint32_t a = b.vertex(corner(-1, -1), f.normal, {0, 0});
        std::uint32_t bb = b.vertex(corner(1, -1), f.normal, {1, 0});
        std::uint32_t cc = b.vertex(corner(1, 1), f.normal, {1, 1});
        std::uint32_t d = b.vertex(corner(-1, 1), f.normal, {0, 1});
        b.quad(a, bb, cc, d);
    }
    return b.take();
}

MeshData buildSphere(int segments) {
    Builder b;
    // Half as many rings as segments, because latitude covers 180 degrees and longitude 360: 24
    // segments give steps of 15 degrees both ways. At least 2 segments are needed for a ring to
    // exist.
    int rings = segments / 2;
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = static_cast<float>(i) / rings;
        float angle = -kPi / 2 + t * kPi;
        float r = std::cos(angle), y = std::sin(angle);
        // On a sphere the unit direction from the centre is also the normal, so r and y serve as
        // both.
        profile.push_back({0.5f * r, 0.5f * y, r, y, t});
    }
    b.lathe(profile, segments);
    return b.take();
}

MeshData buildCylinder(int segments) {
    Builder b;
    // Two profile points make the single band of the wall, with purely radial normals.
    b.lathe({{0.5f, -0.5f, 1, 0, 0}, {0.5f, 0.5f, 1, 0, 1}}, segments);
    b.disc(0.5f, 0.5f, 1, segments);
    b.disc(0.5f, -0.5f, -1, segments);
    return b.take();
}

MeshData buildCapsule(int segments) {
    Builder b;
    // Each cap spans a quarter turn, so 24 segments give 6 rings. Fewer than 4 segments would
    // leave none to divide by.
    int capRings = segments / 4;
    std::vector<Builder::ProfilePoint> profile;
    for (int i = 0; i <= capRings; ++i) {
        float angle = -kPi / 2 + static_cast<float>(i) / capRings * (kPi / 2);
        float r = std::cos(angle), y = std::sin(angle);
        float py = -0.5f + 0.5f * y;
        // Heights run from -1 to 1, so v is (py + 1) / 2: the lower cap ends at y = -0.5 with v =
        // 0.25.
        profile.push_back({0.5f * r, py, r, y, (py + 1) / 2});
    }
    // The upper cap starts at radius 0.5 and y = 0.5, where the lower one ended at the same radius
    // and y = -0.5. The band lathe() builds between those two points is the straight wall.
    for (int i = 0; i <= capRings; ++i) {
        float angle = static_cast<float>(i) / capRings * (kPi / 2);
        float r = std::cos(angle), y = std::sin(angle);
        float py = 0.5f + 0.5f * y;
        profile.push_back({0.5f * r, py, r, y, (py + 1) / 2});
    }
    b.lathe(profile, segments);
    return b.take();
}

MeshData buildCone(int segments) {
    Builder b;
    // The side's normal leans up by the slope: radius 0.5 over height 1.
    Vec3 n = Vec3{1, 0.5f, 0}.normalized();
    // The apex is a ring of radius 0, whose vertices share a point but keep their own normals for
    // smooth shading. In each quad the half with two apex corners has no area and is dropped.
    b.lathe({{0.5f, -0.5f, n.x, n.y, 0}, {0.0f, 0.5f, n.x, n.y, 1}}, segments);
    b.disc(0.5f, -0.5f, -1, segments);
    return b.take();
}

MeshData buildPlane() {
    Builder b;
    Vec3 up{0, 1, 0};
    std::uint32_t a = b.vertex({-0.5f, 0, -0.5f}, up, {0, 0});
    std::uint32_t c = b.vertex({0.5f, 0, -0.5f}, up, {1, 0});
    std::uint32_t d = b.vertex({0.5f, 0, 0.5f}, up, {1, 1});
    std::uint32_t e = b.vertex({-0.5f, 0, 0.5f}, up, {0, 1});
    // Corners follow the perimeter; triangle() settles the winding from the up normal.
    b.quad(a, c, d, e);
    return b.take();
}

MeshData buildQuad() {
    Builder b;
    // All four corners share this normal, which makes the face point towards -Z.
    Vec3 back{0, 0, -1};
    std::uint32_t a = b.vertex({-0.5f, -0.5f, 0}, back, {0, 0});
    std::uint32_t c = b.vertex({0.5f, -0.5f, 0}, back, {1, 0});
    std::uint32_t d = b.vertex({0.5f, 0.5f, 0}, back, {1, 1});
    std::uint32_t e = b.vertex({-0.5f, 0.5f, 0}, back, {0, 1});
    b.quad(a, c, d, e);
    return b.take();
}

}  // namespace render
