/*
 * Reads JSON into vectors, rotations, colours and templates, and turns object paths into objects.
 * Numbers pass through readNumber, list entries first through component, which extends the error
 * position. Bad input ends in a ContentError, mostly through ctx.fail, before the field is
 * assigned. References resolve later, when the deferred steps call resolveReference.
 */
#include "platform/content/FieldCodec.h"

#include "platform/content/Resources.h"
#include "platform/core/Scene.h"

#include <cmath>

namespace px {

namespace detail {

float readNumber(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) ctx.fail("expected a number");
    const double d = j.get<double>();
    constexpr double largest = std::numeric_limits<float>::max();
    // Tested as a double before the cast, since 1e39 has no finite float. The negated form also
    // refuses NaN, for which both comparisons are false.
    if (!(d >= -largest && d <= largest))
        ctx.fail("expected a number from " + Json(-largest).dump() + " to " + Json(largest).dump() + ", not " + j.dump());
    return static_cast<float>(d);
}

Json writeFloat(float v) {
    // JSON has no notation for infinity or NaN, so these are written as null.
    if (!std::isfinite(v)) return nullptr;
    // Shortest decimal that reads back as the same float, so dumps stay readable and exact.
    char buf[32];
    // Nine significant digits are enough for every float, so the loop always ends on an exact one.
    // 0.1f already passes at six as "0.1"; parsed as a double, it prints as 0.1 and not
    // 0.10000000149.
    for (int precision = 6; precision <= 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, v);
        if (std::strtof(buf, nullptr) == v) break;
    }
    return std::strtod(buf, nullptr);
}

GameObject* resolveReference(const Json& j, LoadContext& ctx) { return &ctx.resolve(j.get<std::string>()); }

Json pathOf(const GameObject* object) { return object ? Json(object->path()) : Json(nullptr); }

}  // namespace detail

GameObject& LoadContext::resolve(const std::string& path) const {
    GameObject* found = nullptr;
    if (root) {
        if (path.empty() || path == ".") found = root;
        else if (Transform* t = root->transform().find(path)) found = &t->gameObject();
    } else {
        found = scene().findPath(path);
    }
    // fail throws, so the dereference below never sees null.
    if (!found) fail("no object at path \"" + path + "\"");
    return *found;
}

namespace {
float component(const Json& j, size_t i, LoadContext& ctx) {
    if (!j[i].is_number()) ctx.fail("expected numbers in the list");
    const size_t base = ctx.where.size();
    // A bad second entry of "/position" is reported at "/position/1". The position is cut back
    // afterwards for the next entry; on a throw the error already carries its own copy.
    ctx.where.append("/").append(std::to_string(i));
    const float v = detail::readNumber(j[i], ctx);
    ctx.where.resize(base);
    return v;
}
}  // namespace

void FieldCodec<Vec2>::read(Vec2& m, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 2) ctx.fail("expected [x, y]");
    m = {component(j, 0, ctx), component(j, 1, ctx)};
}

void FieldCodec<Vec3>::read(Vec3& m, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || j.size() != 3) ctx.fail("expected [x, y, z]");
    m = {component(j, 0, ctx), component(j, 1, ctx), component(j, 2, ctx)};
}

void FieldCodec<Quat>::read(Quat& m, const Json& j, LoadContext& ctx) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
    // The arguments may be evaluated in any order, which is harmless because component leaves
    // ctx.where as it found it.
    if (j.size() == 3) m = Quat::euler(component(j, 0, ctx), component(j, 1, ctx), component(j, 2, ctx));
    else m = Quat{component(j, 0, ctx), component(j, 1, ctx), component(j, 2, ctx), component(j, 3, ctx)}.normalized();
}

void FieldCodec<Color>::read(Color& m, const Json& j, LoadContext& ctx) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        auto hex = [&](size_t at) -> float {
            unsigned v = 0;
            for (size_t k = at; k < at + 2; ++k) {
                char c = s[k];
                v = v * 16 + static_cast<unsigned>(c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                   : c >= 'A' && c <= 'F' ? c - 'A' + 10 : (ctx.fail("bad hex colour \"" + s + "\""), 0));
            }
            return static_cast<float>(v) / 255.0f;
        };
        // The length is settled before hex runs, so its indexing stays inside the string.
        // "#ff8000" gives 1, 128/255 (about 0.502) and 0, with alpha 1.
        if (s.size() != 7 && s.size() != 9) ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        if (s[0] != '#') ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        m = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) ctx.fail("expected a colour [r, g, b] or [r, g, b, a]");
    m = {component(j, 0, ctx), component(j, 1, ctx), component(j, 2, ctx), j.size() == 4 ? component(j, 3, ctx) : 1.0f};
}

void FieldCodec<Template>::read(Template& m, const Json& j, LoadContext& ctx) {
    if (j.is_null()) { m = Template(); return; }
    if (!j.is_string()) ctx.fail("expected a template's resource path");
    // Looked up now, though parsed only in data(), so that a bad path is reported at the field
    // that names it.
    try {
        resources().file(j.get<std::string>());
    } catch (const ContentError& e) {
        ctx.fail(e.what());
    }
    m = Template(j.get<std::string>());
}

std::shared_ptr<const TemplateData> Template::data() const {
    return resources().parsed<TemplateData>(path_, [](const std::string& file) {
        auto d = std::make_shared<TemplateData>();
        d->file = file;
        d->root = Resources::readJson(file);
        if (!d->root.is_object()) throw ContentError(file, "", "a template file holds one object");
        return d;
    });
}

}  // namespace px
