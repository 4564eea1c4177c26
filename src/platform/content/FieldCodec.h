#pragma once
// How each kind of field value is read from JSON and written back for the dump.
// Numbers, bools, strings, enums, vectors, colours, lists, object and component references
// (written as the target's path), and templates (written as their resource path).
#include "platform/content/LoadContext.h"
#include "platform/content/Template.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

#include <nlohmann/json.hpp>

#include <string>
#include <type_traits>
#include <vector>

namespace px {

using Json = nlohmann::ordered_json;

template <class M, class Enable = void>
struct FieldCodec;

namespace detail {
float readNumber(const Json& j, LoadContext& ctx);
GameObject* resolveReference(const Json& j, LoadContext& ctx);
Json pathOf(const GameObject* object);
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
        if (!j.is_number_integer()) {
            if (j.is_number_float() && j.get<double>() == static_cast<double>(static_cast<long long>(j.get<double>())))
                m = static_cast<M>(j.get<double>());
            else
                ctx.fail("expected a whole number");
        } else {
            m = static_cast<M>(j.get<long long>());
        }
    }
    static Json write(M v) { return v; }
};

template <class M>
struct FieldCodec<M, std::enable_if_t<std::is_enum_v<M>>> {
    static void read(M& m, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) ctx.fail("expected the enumeration's number");
        m = static_cast<M>(j.get<long long>());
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
    static void read(double& m, const Json& j, LoadContext& ctx) { m = detail::readNumber(j, ctx); }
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
            if (!r) c.fail("object \"" + copy.get<std::string>() + "\" has no " + typeid(T).name() + " component");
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
        std::string base = ctx.where;
        for (size_t i = 0; i < j.size(); ++i) {
            ctx.where = base + "/" + std::to_string(i);
            FieldCodec<E>::read(m[i], j[i], ctx);
        }
        ctx.where = base;
    }
    static Json write(const std::vector<E>& v) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(FieldCodec<E>::write(e));
        return a;
    }
};

}  // namespace px
