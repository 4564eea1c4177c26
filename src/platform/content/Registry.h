#pragma once
// The component registry: every component type registers its name once and describes its fields
// (name and member pointer) and its operations (callable by name from buttons and clip events).
// The same description serves the loader, the scene dump and the tests.
//
//   class Mover : public px::Behaviour {
//   public:
//       float speed = 6;
//       px::Ref<px::GameObject> target;
//       void Jump();
//       static void describe(px::Fields<Mover>& f) { f.field("speed", &Mover::speed).field("target", &Mover::target).op("Jump", &Mover::Jump); }
//   };
//   registry.add<Mover>("Mover");   // in the room's registration function, called by the engine's owner
#include "platform/content/FieldCodec.h"
#include "platform/core/Behaviour.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace px {

struct FieldInfo {
    std::string name;
    std::function<void(Behaviour&, const nlohmann::ordered_json&, LoadContext&)> read;
    std::function<nlohmann::ordered_json(const Behaviour&)> write;
    // For the guard's messages: where an address lies in this field of the component ("" the field
    // itself, "[2]" a list's third entry), nothing when it is not in it; and a list field's entries.
    std::function<std::optional<std::string>(const Behaviour&, const void*)> locate;
    std::function<std::optional<std::size_t>(const Behaviour&)> entries;
};

// An operation callable by name (see Operations.h), with the argument its caller gives (null for none).
using Operation = std::function<void(Behaviour&, const Json&)>;

namespace detail {
template <class M>
struct IsList : std::false_type {};
template <class E>
struct IsList<std::vector<E>> : std::true_type {};

template <class M>
std::optional<std::string> locate(const M& value, const void* address) {
    if (static_cast<const void*>(&value) == address) return std::string();
    if constexpr (IsList<M>::value && !std::is_same_v<M, std::vector<bool>>)
        for (std::size_t i = 0; i < value.size(); ++i)
            if (auto inner = locate(value[i], address)) {
                std::string place = "[";
                place += std::to_string(i);
                place += "]";
                return place += *inner;
            }
    return std::nullopt;
}
}  // namespace detail

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Behaviour>()> create;
    std::vector<FieldInfo> fields;
    // Operations by name.
    std::map<std::string, Operation, std::less<>> operations;
    unsigned phases = 0;  // which per-frame phases and trigger callbacks the type overrides
    std::uint32_t typeId = 0;  // detail::componentTypeId of the type

    const FieldInfo* field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

template <class T>
class Fields {
public:
    explicit Fields(TypeInfo& info) : info_(info) {}

    template <class M, class Owner>
    Fields& field(const char* name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        info_.fields.push_back(FieldInfo{
            name,
            [member](Behaviour& b, const nlohmann::ordered_json& j, LoadContext& ctx) {
                FieldCodec<M>::read(static_cast<T&>(b).*member, j, ctx);
            },
            [member](const Behaviour& b) { return FieldCodec<M>::write(static_cast<const T&>(b).*member); },
            [member](const Behaviour& b, const void* address) { return detail::locate(static_cast<const T&>(b).*member, address); },
            [member](const Behaviour& b) -> std::optional<std::size_t> {
                if constexpr (detail::IsList<M>::value) return (static_cast<const T&>(b).*member).size();
                (void)b, (void)member;
                return std::nullopt;
            }});
        return *this;
    }
    // A field the component keeps behind accessors, because setting it must do more than store the
    // value (a collider's shape tells the physics world). Read and written through them.
    template <class M, class Owner, class SetOwner>
    Fields& field(const char* name, M (Owner::*get)() const, void (SetOwner::*set)(std::remove_cvref_t<M>)) {
        using V = std::remove_cvref_t<M>;
        static_assert(std::is_base_of_v<Owner, T> && std::is_base_of_v<SetOwner, T> && !detail::IsList<V>::value);
        info_.fields.push_back(FieldInfo{
            name,
            [get, set](Behaviour& b, const nlohmann::ordered_json& j, LoadContext& ctx) {
                T& owner = static_cast<T&>(b);
                V value = (owner.*get)();
                FieldCodec<V>::read(value, j, ctx);
                (owner.*set)(value);
            },
            [get](const Behaviour& b) { return FieldCodec<V>::write((static_cast<const T&>(b).*get)()); },
            [get](const Behaviour& b, const void* address) -> std::optional<std::string> {
                if constexpr (std::is_reference_v<M>) return detail::locate((static_cast<const T&>(b).*get)(), address);
                (void)b, (void)address, (void)get;
                return std::nullopt;
            },
            [](const Behaviour&) -> std::optional<std::size_t> { return std::nullopt; }});
        return *this;
    }
    template <class R, class Owner>
    Fields& op(const char* name, R (Owner::*fn)()) {
        info_.operations[name] = [fn](Behaviour& b, const Json&) { (static_cast<T&>(b).*fn)(); };
        return *this;
    }
    // An operation with one argument (a bool, a number or a string) read like a field value;
    // a missing or mistyped argument is broken content.
    template <class R, class Owner, class A>
    Fields& op(const char* name, R (Owner::*fn)(A)) {
        std::string where = info_.name + "." + name;
        info_.operations[name] = [fn, where](Behaviour& b, const Json& arg) {
            std::decay_t<A> value{};
            LoadContext ctx;
            ctx.file = "operation " + where;
            FieldCodec<std::decay_t<A>>::read(value, arg, ctx);
            (static_cast<T&>(b).*fn)(value);
        };
        return *this;
    }

private:
    TypeInfo& info_;
};

class Registry {
public:
    template <class T>
    const TypeInfo& add(const char* name) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Behaviour>(std::make_unique<T>()); };
        info->phases = px::phasesOf<T>();
        info->typeId = detail::componentTypeId<T>();
        Fields<T> f(*info);
        if constexpr (requires { T::describe(f); }) T::describe(f);
        return insert(std::move(info));
    }
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    // The name a type goes by in messages: its registered name, else its C++ class name.
    std::string nameOf(const std::type_info& type) const;
    std::vector<const TypeInfo*> all() const;

private:
    const TypeInfo& insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

// The current engine's registry.
Registry& registry();

}  // namespace px
