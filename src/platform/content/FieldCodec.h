#pragma once
// How each kind of field value is read from JSON and written back for the dump.
// Numbers, bools, strings, enums, vectors, colours, lists, object and component references
// (written as the target's path), and templates (written as their resource path).
//
// A number that the field cannot hold as it is written is refused, never cut down: a whole number
// outside its type's range, a fraction for a whole number, a float beyond float's range. An enum
// field takes a member's number or its name; its type names its members, numbered from 0, with a
// function found beside it (in the enum's namespace or as a friend of its class):
//   enum class Mode { Walk, Run };
//   constexpr std::array<std::string_view, 2> enumNames(Mode) { return {"Walk", "Run"}; }
#include "platform/content/LoadContext.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace px {

using Json = nlohmann::ordered_json;

template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
// The JSON number as a whole number from min to max; false when it is not one (a fraction, text) or
// lies outside.
template <class M>
bool wholeNumber(const Json& j, M min, M max, M& out) {
    auto fits = [&](auto v) { return std::in_range<M>(v) && std::cmp_greater_equal(v, min) && std::cmp_less_equal(v, max); };
    if (j.is_number_unsigned()) {
        auto v = j.get<unsigned long long>();
        if (!fits(v)) return false;
        out = static_cast<M>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<long long>();
        if (!fits(v)) return false;
        out = static_cast<M>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    // A whole float such as 2.0 counts; within ±2^63 it converts to a long long exactly.
    const double d = j.get<double>();
    if (d != std::trunc(d) || !(d > -9.2e18 && d < 9.2e18)) return false;
    const auto v = static_cast<long long>(d);
    if (!fits(v)) return false;
    out = static_cast<M>(v);
    return true;
}
template <class M>
void readWhole(M& m, const Json& j, LoadContext& ctx, M min, M max) {
    if (!wholeNumber(j, min, max, m))
        ctx.fail("expected a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not " + j.dump());
}
// Refuses what is not a number, or lies beyond float's range (it would become infinity).
float readNumber(const Json& j, LoadContext& ctx);
GameObject* resolveReference(const Json& j, LoadContext& ctx);
Json pathOf(const GameObject* object);
// The registered name of a component type ("Image"), for messages.
std::string registeredName(const std::type_info& type);
Json writeFloat(float v);
}  // namespace detail

template <>
struct FieldCodec<bool> {
    static void read(bool& m, const Json& j, LoadContext& ctx) {
        if (j.is_boolean()) m = j.get<bool>();
        else if (j.is_number_integer()) m = j.get<long long>() != 0;
        else ctx.fail("expected true or false");
    }
    static Json write(bool v) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static void read(M& m, const Json& j, LoadContext& ctx) {
        detail::readWhole(m, j, ctx, std::numeric_limits<M>::min(), std::numeric_limits<M>::max());
    }
    static Json write(M v) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void read(M& m, const Json& j, LoadContext& ctx) {
        const auto names = enumNames(M{});
        if (j.is_string()) {
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == j.get<std::string>()) {
                    m = static_cast<M>(i);
                    return;
                }
        } else {
            long long number = 0;
            if (detail::wholeNumber(j, 0LL, static_cast<long long>(names.size()) - 1, number)) {
                m = static_cast<M>(number);
                return;
            }
        }
        std::string members;
        for (std::size_t i = 0; i < names.size(); ++i)
            members += (i ? ", " : "") + std::string(names[i]) + " (" + std::to_string(i) + ")";
        ctx.fail("expected one of " + members + ", not " + j.dump());
    }
    static Json write(M v) { return static_cast<long long>(v); }
};

template <>
struct FieldCodec<float> {
    static void read(float& m, const Json& j, LoadContext& ctx) { m = detail::readNumber(j, ctx); }
    static Json write(float v) { return detail::writeFloat(v); }
};

template <>
struct FieldCodec<double> {
    static void read(double& m, const Json& j, LoadContext& ctx) {
        if (!j.is_number()) ctx.fail("expected a number");
        m = j.get<double>();
    }
    static Json write(double v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& m, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) ctx.fail("expected a string");
        m = j.get<std::string>();
    }
    static Json write(const std::string& v) { return v; }
};

// A JSON value kept as it is (a button's argument).
template <>
struct FieldCodec<Json> {
    static void read(Json& m, const Json& j, LoadContext&) { m = j; }
    static Json write(const Json& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& m, const Json& j, LoadContext& ctx);
    static Json write(Vec2 v) { return Json::array({detail::writeFloat(v.x), detail::writeFloat(v.y)}); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& m, const Json& j, LoadContext& ctx);
    static Json write(Vec3 v) { return Json::array({detail::writeFloat(v.x), detail::writeFloat(v.y), detail::writeFloat(v.z)}); }
};
// A rotation: Euler angles [x, y, z] in degrees, or a quaternion [x, y, z, w]; written as the quaternion.
template <>
struct FieldCodec<Quat> {
    static void read(Quat& m, const Json& j, LoadContext& ctx);
    static Json write(Quat q) {
        return Json::array({detail::writeFloat(q.x), detail::writeFloat(q.y), detail::writeFloat(q.z), detail::writeFloat(q.w)});
    }
};
template <>
struct FieldCodec<Color> {
    // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
    static void read(Color& m, const Json& j, LoadContext& ctx);
    static Json write(Color c) {
        return Json::array({detail::writeFloat(c.r), detail::writeFloat(c.g), detail::writeFloat(c.b), detail::writeFloat(c.a)});
    }
};

template <>
struct FieldCodec<Template> {
    static void read(Template& m, const Json& j, LoadContext& ctx);
    static Json write(const Template& t) { return t ? Json(t.path()) : Json(nullptr); }
};

// An object reference: a path "A/B" (below the scene or the template root) or null.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { m = nullptr; return; }
        if (!j.is_string()) ctx.fail("expected an object path or null");
        Ref<GameObject>* target = &m;
        Json copy = j;
        ctx.defer([target, copy](LoadContext& c) { *target = Ref<GameObject>(detail::resolveReference(copy, c)); });
    }
    static Json write(const Ref<GameObject>& r) { return detail::pathOf(r.get()); }
};

// A component reference: the path of the object that holds it (the field's type says which component).
template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<!std::is_same_v<T, GameObject>>> {
    static void read(Ref<T>& m, const Json& j, LoadContext& ctx) {
        if (j.is_null()) { m = nullptr; return; }
        if (!j.is_string()) ctx.fail("expected an object path or null");
        Ref<T>* target = &m;
        Json copy = j;
        ctx.defer([target, copy](LoadContext& c) {
            GameObject* o = detail::resolveReference(copy, c);
            auto r = o->getComponent<T>();
            if (!r) c.fail("object \"" + copy.get<std::string>() + "\" has no " + detail::registeredName(typeid(T)) + " component");
            *target = r;
        });
    }
    static Json write(const Ref<T>& r) {
        T* p = r.get();
        return p ? detail::pathOf(&p->gameObject()) : Json(nullptr);
    }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static void read(std::vector<E>& m, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) ctx.fail("expected a list");
        m.clear();
        m.resize(j.size());
        const size_t base = ctx.where.size();
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where.resize(base);
            ctx.where.append("/").append(std::to_string(i));
            FieldCodec<E>::read(m[i], j[i], ctx);
        }
        ctx.where.resize(base);
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::write(e));
        return a;
    }
};

}  // namespace px
