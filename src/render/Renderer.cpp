#include "render/Renderer.h"

#include "render/TextLayout.h"
#include "render/gl/GpuMesh.h"
#include "render/gl/QuadBatch.h"
#include "render/gl/RenderTargets.h"
#include "render/gl/ShaderProgram.h"
#include "render/gl/Shaders.h"
#include "render/gl/SpriteLibrary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

namespace render {

namespace {

// Impl builds one mesh for each Shape value below this count and the passes index that list by
// shape, so a new Shape needs this raised too.
constexpr int kShapeCount = 7;

// Round shapes come in levels of detail: a mesh that is small where it is drawn (on screen, or in the
// shadow map) gets fewer segments, as few as keep its outline within a fraction of a pixel (texel) of
// the finest one. Small triangles are what the software rasteriser spends most on per mesh.
constexpr std::array<int, 4> kSegmentLevels{8, 12, 16, 24};
constexpr size_t kLevels = kSegmentLevels.size();
constexpr float kOutlinePixels = 0.25f;  // on screen
constexpr float kOutlineTexels = 0.5f;   // in the shadow map, whose filter blurs over three texels

bool isRound(Shape s) { return s == Shape::Sphere || s == Shape::Cylinder || s == Shape::Capsule || s == Shape::Cone; }

// How far a polygon of each level's segments strays inside its circle, per unit of radius.
const std::array<float, kLevels> kStrayPerRadius = [] {
    std::array<float, kLevels> stray{};
    for (size_t level = 0; level < kLevels; ++level) stray[level] = 1 - std::cos(kPi / static_cast<float>(kSegmentLevels[level]));
    return stray;
}();

// The coarsest level whose outline strays at most `tolerance` (world units) inside the finest one, for
// a mesh of this world matrix.
size_t detailLevel(const MeshItem& m, float tolerance) {
    if (!isRound(m.shape)) return 0;
    const float radius = 0.5f * std::max({m.world.column(0).length(), m.world.column(1).length(), m.world.column(2).length()});
    for (size_t level = 0; level + 1 < kLevels; ++level)
        if (radius * kStrayPerRadius[level] <= tolerance) return level;
    return kLevels - 1;
}

constexpr float kLargeReach = 8;  // world units from the centre

// How far a mesh reaches from its centre: half the diagonal of its scaled unit cube.
float reach(const MeshItem& m) {
    const float x = m.world.column(0).length(), y = m.world.column(1).length(), z = m.world.column(2).length();
    return 0.5f * std::sqrt(x * x + y * y + z * z);
}

gl::Texture uploadFontAtlas(const FontAtlas& font) {
    gl::Texture texture = gl::Texture::create();
    glBindTexture(GL_TEXTURE_2D, texture.id());
    // Atlas rows are packed one byte per texel. With GL's default alignment of 4, a row of 510
    // bytes would be read as 512 and each following row would shift.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasWidth(), font.atlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.atlas().data());
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

struct CameraFrame {
    Mat4 view, proj, viewProj;
    Vec3 position, right, up, forward;
    float nearClip = 0.3f;
    float pixelsPerUnit = 1;  // pixels per world unit at depth 1
    float depthOf(Vec3 p) const { return dot(p - position, forward); }
    // World units per pixel at this depth.
    float unitsPerPixel(float depth) const { return std::max(depth, nearClip) / pixelsPerUnit; }
};

CameraFrame cameraFrame(const CameraView& c, PixelSize size) {
    const float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    CameraFrame f;
    f.nearClip = c.nearClip;
    f.pixelsPerUnit = static_cast<float>(size.height) / (2 * std::tan(c.fieldOfView * kDegToRad * 0.5f));
    f.view = Mat4::view(c.position, c.rotation);
    f.proj = Mat4::perspective(c.fieldOfView, aspect, c.nearClip, c.farClip);
    f.viewProj = f.proj * f.view;
    f.position = c.position;
    f.right = c.rotation * Vec3{1, 0, 0};
    f.up = c.rotation * Vec3{0, 1, 0};
    f.forward = c.rotation * Vec3{0, 0, 1};
    return f;
}

// The light's view-projection covering the ground the camera sees, snapped to whole shadow-map
// texels so shadows do not crawl while the camera follows the hero.
struct ShadowFrame {
    Mat4 viewProj;
    // World size of one shadow-map texel, from which meshPass derives its normal offset.
    float texelWorld = 0.02f;
};

// Follows the four corner rays of the view to the ground plane y = 0, adds the point below the
// camera, and fits a light-aligned box around a circle that holds all five.
ShadowFrame shadowFrame(const CameraView& c, const CameraFrame& cam, float aspect, Vec3 lightDir, int mapSize) {
    // Caps the covered distance, so a far clip of 500 does not spread the map's texels over ground
    // too distant to matter.
    const float reach = std::min(c.farClip, 80.0f);
    float tanY = std::tan(c.fieldOfView * kDegToRad * 0.5f), tanX = tanY * aspect;
    std::array<Vec3, 5> points;
    int n = 0;
    for (float sy : {-1.0f, 1.0f})
        for (float sx : {-1.0f, 1.0f}) {
            Vec3 dir = (cam.right * (sx * tanX) + cam.up * (sy * tanY) + cam.forward).normalized();
            float t = reach;
            // A descending ray stops where it meets y = 0: from height 10 with dir.y = -0.5, t is
            // 20. Level and rising rays never get there, so they keep the full reach, and the
            // threshold avoids dividing by almost zero.
            if (dir.y < -1e-3f) t = std::min(reach, -c.position.y / dir.y);
            Vec3 p = c.position + dir * t;
            points[static_cast<size_t>(n++)] = {p.x, 0, p.z};
        }
    points[4] = {c.position.x, 0, c.position.z};
    Vec3 centre{};
    for (const Vec3& p : points) centre = centre + p * (1.0f / points.size());
    // The extra 2 units are a margin around the farthest point, and the starting value keeps the
    // box from collapsing when the points coincide.
    float radius = 2;
    for (const Vec3& p : points) radius = std::max(radius, (p - centre).length() + 2);

    Vec3 f = lightDir.normalized();
    // With a nearly vertical light, world up is almost parallel to f and their cross product
    // almost zero, so +Z serves as the reference instead.
    Vec3 upRef = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = cross(upRef, f).normalized();
    Vec3 u = cross(f, r);
    // The light's axes become the rows of a pure rotation. Its translation stays zero because the
    // position enters through the bounds of the orthographic box.
    Mat4 view;
    for (int col = 0; col < 3; ++col) {
        view.at(0, col) = (&r.x)[col];
        view.at(1, col) = (&u.x)[col];
        view.at(2, col) = (&f.x)[col];
    }
    Vec3 lc{dot(r, centre), dot(u, centre), dot(f, centre)};
    // The box is 2 * radius wide, so a radius of 40.96 on a 2048 map gives texels of 0.04 world
    // units.
    float texel = 2 * radius / static_cast<float>(mapSize);
    // Rounds down to the texel grid in light space: with texels of 0.04, 1.05 becomes 26 * 0.04 =
    // 1.04. Depth is left unsnapped, since moving the box along the light does not shift the
    // texels sideways.
    lc.x = std::floor(lc.x / texel) * texel;
    lc.y = std::floor(lc.y / texel) * texel;
    // Reach well back towards the light so tall casters outside the ground patch still cast.
    Mat4 proj = Mat4::ortho(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius, lc.z - radius - 60, lc.z + radius + 20);
    return {proj * view, texel};
}

std::vector<gl::ShaderProgram> litVariants() {
    std::vector<gl::ShaderProgram> programs;
    // The order must match the index meshPass computes, where a texture adds 1 and shadows add 2,
    // so the variant with both comes last.
    for (const char* defines : {"", "#define LIT_TEXTURE\n", "#define LIT_SHADOW\n", "#define LIT_TEXTURE\n#define LIT_SHADOW\n"})
        programs.emplace_back("lit", gl::shaders::litVertex, std::string(defines) + gl::shaders::litFragment);
    return programs;
}

std::vector<gl::ShaderProgram> quadVariants() {
    std::vector<gl::ShaderProgram> programs;
    // Each entry's position equals its QUAD_MODE number, so reordering the strings would select
    // the wrong program.
    for (const char* mode : {"#define QUAD_MODE 0\n", "#define QUAD_MODE 1\n", "#define QUAD_MODE 2\n"})
        programs.emplace_back("quad", gl::shaders::quadVertex, std::string(mode) + gl::shaders::quadFragment);
    return programs;
}

}  // namespace

struct Renderer::Impl {
    RendererOptions options;
    FontAtlas boldFont;
    FontAtlas regularFont;
    // The lit program in its four variants: index 1 samples a texture, index 2 the shadow map.
    std::vector<gl::ShaderProgram> lit;
    gl::ShaderProgram depth;
    std::vector<gl::ShaderProgram> quads;  // one per gl::QuadMode
    std::vector<std::unique_ptr<gl::GpuMesh>> meshStore;
    std::array<std::array<const gl::GpuMesh*, kLevels>, kShapeCount> meshes{};  // by shape, then level of detail
    gl::ShadowMap shadowMap;
    gl::SpriteLibrary sprites;
    gl::Texture boldTexture;
    gl::Texture regularTexture;
    gl::QuadBatch batch;
    // Empty until the first off-screen draw, then kept and reused while the requested size stays
    // the same.
    std::optional<gl::OffscreenTarget> offscreen;
    FrameStats stats;

    explicit Impl(const RendererOptions& o)
        : options(o), boldFont(FontAtlas::load(o.boldFontFile)), regularFont(FontAtlas::load(o.regularFontFile)),
          lit(litVariants()),
          depth("depth", gl::shaders::depthVertex, gl::shaders::depthFragment),
          quads(quadVariants()), shadowMap(o.shadowMapSize),
          sprites(o.assetsFolder), boldTexture(uploadFontAtlas(boldFont)), regularTexture(uploadFontAtlas(regularFont)) {
        for (int s = 0; s < kShapeCount; ++s) {
            const Shape shape = static_cast<Shape>(s);
            for (size_t level = 0; level < kLevels; ++level) {
                if (level == 0 || isRound(shape))
                    meshStore.push_back(std::make_unique<gl::GpuMesh>(buildMesh(shape, kSegmentLevels[level])));
                meshes[static_cast<size_t>(s)][level] = meshStore.back().get();
            }
        }
    }
    const gl::GpuMesh& mesh(const MeshItem& m, size_t level) const { return *meshes[static_cast<size_t>(m.shape)][level]; }

    void drawFrame(const DrawList& list, PixelSize size);
    // One part (or all parts) of one mesh to draw, at a depth to sort by.
    struct PartDraw {
        const MeshItem* item;
        size_t part;  // gl::GpuMesh::kWhole for all parts at once
        float depth;
        const gl::GpuMesh* mesh;
        size_t rank = 0;  // the solid pass's order of runs
    };
    std::vector<PartDraw> shadowDraws, solidDraws, seeThroughDraws, runOrder;
    std::vector<gl::Instance> instances;
    gl::Buffer shadowInstances = gl::Buffer::create(), solidInstances = gl::Buffer::create(),
               seeThroughInstances = gl::Buffer::create();
    // Draws the items in order, each run of copies of the same part of the same mesh as one instanced
    // draw, their instance records in `buffer`; lit draws carry normal matrices and colours, and
    // `prepare` sets up the program and texture before each run.
    template <class Prepare>
    void drawInstanced(const std::vector<PartDraw>& items, const gl::Buffer& buffer, bool lit, const Prepare& prepare);
    void shadowPass(const DrawList& list, const ShadowFrame& shadow);
    void meshPass(const DrawList& list, const CameraFrame& cam, const ShadowFrame& shadow, bool transparent);
    void spritePass(const DrawList& list, const CameraFrame& cam);
    void particlePass(const DrawList& list, const CameraFrame& cam);
    void canvasPass(const DrawList& list, const CameraFrame& cam);
    void emitUi(const UiItem& item);
    void emitText(const UiItem& item);
    int flush(const Mat4& transform) {
        int calls = batch.flush(quads, transform);
        stats.drawCalls += calls;
        return calls;
    }
};

Renderer::Renderer(const RendererOptions& options) : impl_(std::make_unique<Impl>(options)) {}
// Defined here because unique_ptr needs the complete Impl to destroy it, and the header only
// declares that type.
Renderer::~Renderer() = default;

const FrameStats& Renderer::stats() const { return impl_->stats; }
// The reference points into impl_, so it is valid only as long as the renderer lives.
const FontAtlas& Renderer::font(bool bold) const { return bold ? impl_->boldFont : impl_->regularFont; }

void Renderer::draw(const DrawList& list, PixelSize target) { impl_->drawFrame(list, target); }

void Renderer::drawOffscreen(const DrawList& list, PixelSize size) {
    auto& off = impl_->offscreen;
    if (!off || off->width() != size.width || off->height() != size.height)
        off.emplace(size.width, size.height, impl_->options.screenshotSamples);
    // Must come before drawFrame, which takes the framebuffer bound at that moment as its target.
    off->bind();
    impl_->drawFrame(list, size);
    // Binds the window's framebuffer, whichever one was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Renderer::readOffscreen() const { return impl_->offscreen ? impl_->offscreen->read() : Image{}; }

void Renderer::Impl::drawFrame(const DrawList& list, PixelSize size) {
    stats = {};
    if (size.width <= 0 || size.height <= 0) return;
    GLint target = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
    float aspect = static_cast<float>(size.width) / static_cast<float>(size.height);
    CameraFrame cam = cameraFrame(list.camera, size);
    ShadowFrame shadow = shadowFrame(list.camera, cam, aspect, list.light.direction, shadowMap.size());

    if (list.light.shadows) shadowPass(list, shadow);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, size.width, size.height);
    const Color& bg = list.camera.background;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The world is left-handed and so is GL's window space, so outward faces come out clockwise.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    meshPass(list, cam, shadow, false);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    meshPass(list, cam, shadow, true);
    glDisable(GL_CULL_FACE);
    spritePass(list, cam);
    particlePass(list, cam);
    canvasPass(list, cam);

    glDisable(GL_DEPTH_TEST);
    const Mat4 pixels = Mat4::ortho(0, static_cast<float>(size.width), 0, static_cast<float>(size.height), -1, 1);
    for (const UiItem& item : list.hud) emitUi(item);
    for (const UiItem& item : list.overlay) emitUi(item);
    flush(pixels);

    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

void Renderer::Impl::shadowPass(const DrawList& list, const ShadowFrame& shadow) {
    shadowMap.bindForDrawing();
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    depth.use();
    depth.set("u_lightViewProj", shadow.viewProj);
    std::vector<PartDraw>& items = shadowDraws;
    items.clear();
    for (const MeshItem& m : list.meshes) {
        if (!m.castShadows) continue;
        const gl::GpuMesh* lod = &mesh(m, detailLevel(m, kOutlineTexels * shadow.texelWorld));
        // Mostly see-through parts cast no shadow; a mesh whose parts all cast is drawn whole.
        size_t casting = 0;
        for (size_t part = 0; part < lod->partCount(); ++part) casting += m.material(part).a >= 0.5f ? 1 : 0;
        if (casting == lod->partCount()) {
            items.push_back({&m, gl::GpuMesh::kWhole, 0, lod});
            continue;
        }
        for (size_t part = 0; part < lod->partCount(); ++part)
            if (m.material(part).a >= 0.5f) items.push_back({&m, part, 0, lod});
    }
    // Depth alone is written, so the order is free: the same mesh's copies go together, one draw.
    std::sort(items.begin(), items.end(), [](const PartDraw& a, const PartDraw& b) {
        return a.mesh != b.mesh ? a.mesh < b.mesh : a.part < b.part;
    });
    drawInstanced(items, shadowInstances, false, [&](const PartDraw&) {});
    glDisable(GL_POLYGON_OFFSET_FILL);
}

template <class Prepare>
void Renderer::Impl::drawInstanced(const std::vector<PartDraw>& items, const gl::Buffer& buffer, bool lit, const Prepare& prepare) {
    if (items.empty()) return;
    instances.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i) {
        const MeshItem& m = *items[i].item;
        gl::Instance& instance = instances[i];
        std::copy(m.world.data(), m.world.data() + 16, instance.model);
        if (!lit) continue;
        const Mat4 normal = m.world.inverse().transposed();
        for (int c = 0; c < 3; ++c)
            for (int r = 0; r < 3; ++r) instance.normal[c * 3 + r] = normal.at(r, c);
        const Color colour = m.material(items[i].part == gl::GpuMesh::kWhole ? 0 : items[i].part);
        instance.color[0] = colour.r;
        instance.color[1] = colour.g;
        instance.color[2] = colour.b;
        instance.color[3] = colour.a;
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(gl::Instance)), instances.data(), GL_STREAM_DRAW);
    // A run of the same part of the same mesh (and texture) is one draw.
    for (size_t first = 0; first < items.size();) {
        const PartDraw& d = items[first];
        size_t end = first + 1;
        while (end < items.size() && items[end].mesh == d.mesh && items[end].part == d.part &&
               items[end].item->texture == d.item->texture)
            ++end;
        prepare(d);
        d.mesh->drawInstances(d.part, buffer.id(), first, end - first);
        ++stats.drawCalls;
        first = end;
    }
}

void Renderer::Impl::meshPass(const DrawList& list, const CameraFrame& cam, const ShadowFrame& shadow, bool transparent) {
    // Each part of each mesh is drawn with its own material, solid ones in this pass or see-through ones;
    // a mesh whose parts share one colour is drawn whole.
    auto inThisPass = [transparent](Color c) { return (c.a < 0.999f) == transparent && c.a > 0.001f; };
    auto same = [](Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    std::vector<PartDraw>& items = transparent ? seeThroughDraws : solidDraws;
    items.clear();
    for (const MeshItem& m : list.meshes) {
        const float centre = cam.depthOf(m.world.column(3));
        const gl::GpuMesh* lod = &mesh(m, detailLevel(m, kOutlinePixels * cam.unitsPerPixel(centre)));
        // A large solid mesh goes by how far it reaches, so one that lies under the others (the ground)
        // is drawn after them and its hidden fragments fail the depth test instead of being shaded.
        // Small ones keep their centre's depth: parts laid face to face keep the order they tie in.
        const float extent = reach(m);
        const float depth = !transparent && extent > kLargeReach ? centre + extent : centre;
        const size_t before = items.size();
        size_t parts = lod->partCount();
        bool oneColour = true;
        for (size_t part = 1; part < parts; ++part) oneColour = oneColour && same(m.material(part), m.material(0));
        if (oneColour) {
            if (inThisPass(m.material(0))) items.push_back({&m, gl::GpuMesh::kWhole, depth, lod});
        } else {
            for (size_t part = 0; part < parts; ++part)
                if (inThisPass(m.material(part))) items.push_back({&m, part, depth, lod});
        }
        if (items.size() > before) ++stats.meshes;
    }
    if (items.empty()) return;
    if (transparent) {
        // Far to near, so nearer see-through faces blend over farther ones; only neighbours in that
        // order that are copies of the same part share a draw.
        std::stable_sort(items.begin(), items.end(), [](const PartDraw& a, const PartDraw& b) { return a.depth > b.depth; });
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else {
        // Plain meshes, then textured ones (one switch of program), each group near to far: what a
        // nearer mesh hides then fails the depth test before its fragments are shaded. Then the copies
        // of each part of each mesh come together, as one draw, in the order of their nearest copy.
        std::stable_sort(items.begin(), items.end(), [](const PartDraw& a, const PartDraw& b) {
            bool ta = !a.item->texture.empty(), tb = !b.item->texture.empty();
            return ta != tb ? tb : a.depth < b.depth;
        });
        runOrder.clear();
        for (PartDraw& d : items) {
            size_t rank = 0;
            while (rank < runOrder.size() && !(runOrder[rank].mesh == d.mesh && runOrder[rank].part == d.part &&
                                               runOrder[rank].item->texture == d.item->texture))
                ++rank;
            if (rank == runOrder.size()) runOrder.push_back(d);
            d.rank = rank;
        }
        std::stable_sort(items.begin(), items.end(), [](const PartDraw& a, const PartDraw& b) { return a.rank < b.rank; });
    }
    const DirectionalLight& light = list.light;
    const bool shadowed = light.shadows;
    std::array<bool, 4> prepared{};
    gl::ShaderProgram* program = nullptr;
    auto use = [&](bool textured) {
        size_t variant = (textured ? 1 : 0) + (shadowed ? 2 : 0);
        gl::ShaderProgram& p = lit[variant];
        if (&p == program) return;
        program = &p;
        p.use();
        if (prepared[variant]) return;
        prepared[variant] = true;
        p.set("u_viewProj", cam.viewProj);
        p.set("u_lightViewProj", shadow.viewProj);
        p.set("u_normalOffset", shadow.texelWorld * 1.5f);
        p.set("u_shadowTexel", 1.0f / static_cast<float>(shadowMap.size()));
        p.set("u_lightDir", light.direction.normalized());
        p.set("u_lightColor", Vec3{light.color.r * light.intensity, light.color.g * light.intensity, light.color.b * light.intensity});
        p.set("u_ambient", light.ambient);
        p.set("u_texture", 0);
        p.set("u_shadowMap", 1);
    };
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.texture());
    glActiveTexture(GL_TEXTURE0);
    drawInstanced(items, transparent ? seeThroughInstances : solidInstances, true, [&](const PartDraw& d) {
        const bool textured = !d.item->texture.empty();
        use(textured);
        if (textured) glBindTexture(GL_TEXTURE_2D, sprites.texture(d.item->texture).texture.id());
    });
}

void Renderer::Impl::spritePass(const DrawList& list, const CameraFrame& cam) {
    if (list.sprites.empty()) return;
    std::vector<const SpriteItem*> items;
    for (const SpriteItem& s : list.sprites) items.push_back(&s);
    // Far to near, because sprites blend and write no depth. Sprites at equal depth keep their
    // order in the list.
    std::stable_sort(items.begin(), items.end(), [&](const SpriteItem* a, const SpriteItem* b) {
        return cam.depthOf(a->world.column(3)) > cam.depthOf(b->world.column(3));
    });
    // Listed from the bottom left through bottom right and top right to top left, the same order
    // as the corners below.
    static const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const SpriteItem* s : items) {
        float hw = s->size.x / 2, hh = s->size.y / 2;
        Vec3 corners[4];
        if (s->faceCamera) {
            Vec3 c = s->world.column(3);
            // Column lengths recover the object's scale without its rotation, which is replaced by
            // the camera's axes. A size of 2 with scale 3 reaches 3 units to each side.
            float sx = s->world.column(0).length(), sy = s->world.column(1).length();
            Vec3 r = cam.right * (hw * sx), u = cam.up * (hh * sy);
            corners[0] = c - r - u;
            corners[1] = c + r - u;
            corners[2] = c + r + u;
            corners[3] = c - r + u;
        } else {
            // A sprite that does not face the camera lies in its object's XZ plane, flat on the
            // ground when unrotated, and the matrix supplies rotation and scale.
            corners[0] = s->world.transformPoint({-hw, 0, -hh});
            corners[1] = s->world.transformPoint({hw, 0, -hh});
            corners[2] = s->world.transformPoint({hw, 0, hh});
            corners[3] = s->world.transformPoint({-hw, 0, hh});
        }
        batch.quad(sprites.sprite(s->sprite).texture.id(), gl::Blend::Alpha, corners, uvs, s->color);
        ++stats.quads;
    }
    flush(cam.viewProj);
}

void Renderer::Impl::particlePass(const DrawList& list, const CameraFrame& cam) {
    if (list.particles.empty()) return;
    std::vector<const ParticleItem*> items;
    for (const ParticleItem& p : list.particles) items.push_back(&p);
    // Alpha and additive particles are sorted together, since an alpha particle must still cover
    // the additive ones behind it.
    std::stable_sort(items.begin(), items.end(), [&](const ParticleItem* a, const ParticleItem* b) {
        return cam.depthOf(a->position) > cam.depthOf(b->position);
    });
    static const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const ParticleItem* p : items) {
        // Particle size is a full edge length in world units, with no object scale applied.
        float half = p->size / 2;
        Vec3 r = cam.right * half, u = cam.up * half;
        const Vec3 corners[4] = {p->position - r - u, p->position + r - u, p->position + r + u, p->position - r + u};
        batch.quad(sprites.sprite(p->sprite).texture.id(), p->additive ? gl::Blend::Additive : gl::Blend::Alpha, corners, uvs,
                   p->color);
        ++stats.quads;
    }
    flush(cam.viewProj);
}

void Renderer::Impl::canvasPass(const DrawList& list, const CameraFrame& cam) {
    std::vector<const WorldCanvasItem*> items;
    for (const WorldCanvasItem& c : list.worldCanvases) items.push_back(&c);
    std::stable_sort(items.begin(), items.end(), [&](const WorldCanvasItem* a, const WorldCanvasItem* b) {
        return cam.depthOf(a->world.column(3)) > cam.depthOf(b->world.column(3));
    });
    for (const WorldCanvasItem* c : items) {
        for (const UiItem& item : c->items) emitUi(item);
        // Each canvas has its own matrix, so its quads are flushed before the next canvas adds
        // any. Inside a canvas the items keep list order, later ones on top.
        flush(cam.viewProj * c->world);
    }
}

void Renderer::Impl::emitUi(const UiItem& item) {
    if (item.kind == UiItem::Kind::Text) {
        emitText(item);
        return;
    }
    // An empty name falls back to "white", which lets an item be a plain coloured rectangle.
    const gl::SpriteTexture& sprite = sprites.sprite(item.sprite.empty() ? "white" : item.sprite);
    GLuint tex = sprite.texture.id();
    const Rect& r = item.rect;
    if (r.width <= 0 || r.height <= 0 || item.color.a <= 0) return;
    ++stats.quads;
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    float amount = std::clamp(item.fillAmount, 0.0f, 1.0f);
    switch (item.fill) {
        case FillMethod::Horizontal:
            // Cuts the quad and its texture range by the same share, so the image is revealed and
            // not squeezed: width 200 at 0.25 draws 50 units with u running to 0.25.
            if (amount > 0) batch.rect(tex, gl::Blend::Alpha, x0, y0, x0 + r.width * amount, y1, 0, 0, amount, 1, item.color);
            return;
        case FillMethod::Radial360:
            // The quad keeps its full size and the fraction goes to the shader. Filled images
            // return before the nine-slice code, so their borders stretch.
            if (amount > 0)
                batch.rect(tex, gl::Blend::Alpha, x0, y0, x1, y1, 0, 0, 1, 1, item.color, gl::QuadMode::RadialFill, amount);
            return;
        case FillMethod::None: break;
    }
    if (!sprite.sliced()) {
        batch.rect(tex, gl::Blend::Alpha, x0, y0, x1, y1, 0, 0, 1, 1, item.color);
        return;
    }
    // Nine-slice: corners keep their size (one canvas unit per sprite pixel), edges and middle stretch.
    float bl = sprite.borderLeft, br = sprite.borderRight, bb = sprite.borderBottom, bt = sprite.borderTop;
    // Shrinks the borders when the rectangle is too small for them: 10 + 10 in a width of 15 gives
    // 0.75, so each takes 7.5 and they meet. The small minimum avoids dividing by zero when there
    // are no borders.
    float fitX = std::min(1.0f, r.width / std::max(bl + br, 1e-3f)), fitY = std::min(1.0f, r.height / std::max(bb + bt, 1e-3f));
    const float xs[4] = {x0, x0 + bl * fitX, x1 - br * fitX, x1};
    const float ys[4] = {y0, y0 + bb * fitY, y1 - bt * fitY, y1};
    // Texture cuts ignore the shrinking, so a squeezed corner still shows its whole piece of the
    // sprite: a border of 8 in 32 pixels cuts at 0.25.
    const float us[4] = {0, bl / sprite.width, 1 - br / sprite.width, 1};
    const float vs[4] = {0, bb / sprite.height, 1 - bt / sprite.height, 1};
    // Cells without area are skipped, such as the middle column when the borders meet, or the
    // edges of a side with no border.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                batch.rect(tex, gl::Blend::Alpha, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j], us[i + 1], vs[j + 1], item.color);
}

void Renderer::Impl::emitText(const UiItem& item) {
    if (item.text.empty() || item.color.a <= 0) return;
    const FontAtlas& font = item.bold ? boldFont : regularFont;
    GLuint tex = item.bold ? boldTexture.id() : regularTexture.id();
    TextLayout layout = layoutText(font, item.text, item.fontSize, item.rect, item.align);
    // The outline as a share of the distance field's reach, which ends at 0 half a field range out.
    float outline = item.outline > 0 ? std::min(0.45f, 0.5f * item.outline / (font.fieldRange() * item.fontSize)) : 0.0f;
    // Glyph edges are stored for font size 1, so a left edge of 0.05 at size 40 lies 2 units from
    // the pen position.
    float s = item.fontSize;
    for (const PlacedGlyph& p : layout.glyphs) {
        const Glyph& g = *p.glyph;
        // The bottom edge is paired with v1 and the top with v0, the reverse of sprites. The
        // outline uses the parameter that carries the fraction for radial fills.
        batch.rect(tex, gl::Blend::Alpha, p.x + g.left * s, p.y + g.bottom * s, p.x + g.right * s, p.y + g.top * s, g.u0, g.v1,
                   g.u1, g.v0, item.color, gl::QuadMode::Text, outline);
        ++stats.quads;
    }
}

}  // namespace render
