// The exact overlap test behind trigger events, on pairs of volumes near the edge of touching.
#include "platform/physics/ColliderGeometry.h"
#include "support/Cases.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

namespace {

// Builds pairs of volumes from a table and checks px::overlaps on them directly, with no scene,
// engine or physics step. A volume's shape and size go through a temporary collider into a
// ColliderGeometry, while its position and rotation are handed to the overlap test separately. The
// cases come mostly in twos, one just inside the limit of touching and one just outside, so a
// small error in a distance flips a result.
struct Volume {
    std::string_view shape;  // "box", "sphere" or "capsule-x", "capsule-y", "capsule-z"
    px::Vec3 size;      // box size, or (radius, height, 0)
    px::Vec3 at;
    px::Vec3 euler;
};

px::ColliderGeometry geometry(const Volume& v) {
    std::unique_ptr<px::Collider> c;
    if (v.shape == "box") {
        auto box = std::make_unique<px::BoxCollider>();
        box->setSize(v.size);
        c = std::move(box);
    } else if (v.shape == "sphere") {
        auto sphere = std::make_unique<px::SphereCollider>();
        sphere->setRadius(v.size.x);
        c = std::move(sphere);
    } else {
        auto cap = std::make_unique<px::CapsuleCollider>();
        cap->setRadius(v.size.x);
        cap->setHeight(v.size.y);
        // The last letter gives the axis: "capsule-x" yields 0, "capsule-y" 1 and "capsule-z" 2. A
        // misspelt shape name also ends up in this branch, so new cases must use the listed names
        // exactly.
        cap->setDirection(v.shape.back() - 'x');
        c = std::move(cap);
    }
    // Unit scale, because the collider belongs to no object here; the sizes in the table are the
    // final ones.
    return px::geometryOf(*c, {1, 1, 1});
}

struct OverlapCase {
    const char* name;
    Volume a, b;
    bool overlap;
    friend void PrintTo(const OverlapCase& c, std::ostream* os) { *os << c.name; }
};

class ExactOverlap : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ExactOverlap, AgreesWithTheGeometry) {
    const OverlapCase& c = GetParam();
    const auto ga = geometry(c.a), gb = geometry(c.b);
    const px::Quat qa = px::Quat::euler(c.a.euler), qb = px::Quat::euler(c.b.euler);
    EXPECT_EQ(px::overlaps(ga, c.a.at, qa, gb, c.b.at, qb), c.overlap) << c.name;
    // The answer must not depend on which volume comes first, so mixed pairs such as capsule and
    // box are tried both ways.
    EXPECT_EQ(px::overlaps(gb, c.b.at, qb, ga, c.a.at, qa), c.overlap) << c.name << ", the other way round";
}

const Volume kUnitBox{"box", {1, 1, 1}, {}, {}};
// Reaches from y = -1 to 1, with its cap centres at y = -0.5 and 0.5.
const Volume kStanding{"capsule-y", {0.5f, 2, 0}, {}, {}};

// A unit box turned by 45 degrees reaches 0.707 towards its edge, so against a straight face at
// 0.5 the limit is 1.207: 1.2 overlaps and 1.25 does not. The cap beside the box corner is
// measured from the cap centre (0, 0.5): the corner (0.5, 0.7) is 0.54 away and misses the radius
// of 0.5, the corner (0.4, 0.6) is 0.41 away and touches.
INSTANTIATE_TEST_SUITE_P(
    Physics, ExactOverlap,
    ::testing::Values(
        OverlapCase{"boxes side by side, apart", kUnitBox, {"box", {1, 1, 1}, {1.05f, 0, 0}, {}}, false},
        OverlapCase{"boxes side by side, overlapping", kUnitBox, {"box", {1, 1, 1}, {0.95f, 0, 0}, {}}, true},
        OverlapCase{"a turned box's corner reaching in", kUnitBox, {"box", {1, 1, 1}, {1.2f, 0, 0}, {0, 45, 0}}, true},
        OverlapCase{"a turned box's corner short of it", kUnitBox, {"box", {1, 1, 1}, {1.25f, 0, 0}, {0, 45, 0}}, false},
        OverlapCase{"edges crossing above a corner, apart", {"box", {1, 1, 1}, {}, {0, 45, 0}},
                    {"box", {1, 1, 1}, {0, 1.25f, 0}, {45, 0, 0}}, false},
        OverlapCase{"edges crossing above a corner, touching", {"box", {1, 1, 1}, {}, {0, 45, 0}},
                    {"box", {1, 1, 1}, {0, 1.15f, 0}, {45, 0, 0}}, true},
        OverlapCase{"capsule cap beside a box corner", kStanding, {"box", {1, 1, 1}, {1, 1.2f, 0}, {}}, false},
        OverlapCase{"capsule cap touching a box corner", kStanding, {"box", {1, 1, 1}, {0.9f, 1.1f, 0}, {}}, true},
        OverlapCase{"long capsule lying on a box", {"capsule-x", {0.2f, 6, 0}, {0, 0.65f, 0}, {}}, kUnitBox, true},
        OverlapCase{"long capsule just above a box", {"capsule-x", {0.2f, 6, 0}, {0, 0.75f, 0}, {}}, kUnitBox, false},
        OverlapCase{"capsule inside a large box", kStanding, {"box", {10, 10, 10}, {}, {}}, true},
        OverlapCase{"crossed capsules, touching", {"capsule-x", {0.5f, 4, 0}, {}, {}}, {"capsule-z", {0.5f, 4, 0}, {0, 0.9f, 0}, {}},
                    true},
        OverlapCase{"crossed capsules, apart", {"capsule-x", {0.5f, 4, 0}, {}, {}}, {"capsule-z", {0.5f, 4, 0}, {0, 1.1f, 0}, {}},
                    false},
        OverlapCase{"turned capsule along another", kStanding, {"capsule-x", {0.5f, 2, 0}, {0.9f, 0, 0}, {0, 0, 90}}, true},
        OverlapCase{"sphere at a capsule's end", kStanding, {"sphere", {0.3f, 0, 0}, {0, 1.25f, 0}, {}}, true},
        OverlapCase{"sphere past a capsule's end", kStanding, {"sphere", {0.3f, 0, 0}, {0, 1.35f, 0}, {}}, false}),
    test::CaseName());

}  // namespace
