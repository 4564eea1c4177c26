// Builds scenes and template instances from their JSON descriptions.
//
// An object: {"name", "tag", "layer", "active", "position", "euler", "scale",
//             "components": {"Type": {"field": value, "enabled": bool}}, "children": [objects]}
// A template instance: {"template": "templates/Name", any of the keys above as overrides (components are
// matched by type), "overrides": {"Child/Path": {keys to change on that descendant}}}.
// A scene file: {"objects": [objects]}.
#include "platform/content/LoadContext.h"
#include "platform/content/Registry.h"
#include "platform/content/Resources.h"
#include "platform/content/Template.h"
#include "platform/core/Scene.h"

#include <string_view>
#include <utility>

namespace px {

namespace {

using Json = nlohmann::ordered_json;

// Objects are made detached and filled in from JSON, so nothing here starts them: whoever uses a
// Builder must afterwards adopt the tree or get rid of it. One deferred list serves the outer
// description and every template nested in it, and must outlive the Builder, which holds it by
// reference.
class Builder {
public:
    Builder(Scene& scene, std::vector<LoadContext::Deferred>& deferred) : scene_(scene), deferred_(deferred) {}

    GameObject& build(const Json& j, GameObject* parent, LoadContext& ctx, int depth = 0) {
        if (!j.is_object()) ctx.fail("expected an object description");
        // An instance costs two levels, one for the template's body and one for its children. A
        // template whose child is an instance of itself is therefore built at depth 0, 2, 4 and so
        // on up to 64, and refused at 66.
        if (depth > 64) ctx.fail("objects nested too deeply (a template that contains itself?)");
        if (j.contains("template")) return buildInstance(j, parent, ctx, depth);
        std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "GameObject";
        GameObject& o = make(name, parent);
        apply(o, j, ctx, depth);
        return o;
    }
    // The first object this builder made: the root of what it built, whole or in part.
    GameObject* first() const { return first_; }

private:
    GameObject& make(const std::string& name, GameObject* parent) {
        GameObject& o = scene_.createDetached(name, parent);
        // A parent is made before its children, so the first object made is the top of the tree,
        // and discarding it after a failure covers what hangs below it.
        if (!first_) first_ = &o;
        return o;
    }

    GameObject& buildInstance(const Json& j, GameObject* parent, LoadContext& ctx, int depth) {
        // The place in the file is one growing string, cut back to a remembered length instead of
        // copied. With "/objects/3" the length is 10; "/template" is appended for the checks below
        // and the resize to 10 removes it again.
        const size_t where = ctx.where.size();
        ctx.where.append("/template");
        if (!j["template"].is_string()) ctx.fail("expected a template's resource path");
        Template t(j["template"].get<std::string>());
        std::shared_ptr<const TemplateData> data;
        try {
            data = t.data();
        } catch (const ContentError& e) {
            ctx.fail(std::string("cannot load template: ") + e.what());
        }
        ctx.where.resize(where);
        // Only the template's root is barred from being an instance. Its children go through
        // build, so they may be instances of other templates.
        if (data->root.contains("template"))
            throw ContentError(data->file, "/template", "a template cannot itself be an instance of a template");
        std::string name = data->root.contains("name") && data->root["name"].is_string() ? data->root["name"].get<std::string>()
                                                                                          : "GameObject";
        GameObject& o = make(name, parent);
        // Errors inside the template's body must name the template's file and a place within it,
        // so the body gets a context of its own with an empty place. The deferred list stays the
        // shared one.
        LoadContext inner;
        inner.file = data->file;
        inner.root = &o;
        inner.deferred = &deferred_;
        apply(o, data->root, inner, depth + 1);
        // The template goes first and the instance second, so the instance wins: layer 3 in the
        // template and 5 here ends as 5. Keys the instance leaves out keep the template's values.
        apply(o, j, ctx, depth);
        // Overrides come after both passes, so the children from the template and those the
        // instance adds already exist when a path is looked up.
        if (j.contains("overrides")) {
            const Json& ov = j["overrides"];
            ctx.where.append("/overrides");
            if (!ov.is_object()) ctx.fail("expected {\"Child/Path\": {...}}");
            for (auto& [path, patch] : ov.items()) {
                ctx.where.resize(where);
                ctx.where.append("/overrides/").append(path);
                Transform* t2 = o.transform().find(path);
                if (!t2) ctx.fail("the template has no child \"" + path + "\"");
                apply(t2->gameObject(), patch, ctx, depth);
            }
            ctx.where.resize(where);
        }
        return o;
    }

    // The keys an object description may hold; "template", "overrides" and "comment" are read elsewhere
    // or not at all.
    enum class Key { Name, Tag, Layer, Active, Position, Euler, Scale, Components, Children, Other, Unknown };
    static Key keyOf(std::string_view key) {
        static constexpr std::pair<std::string_view, Key> keys[] = {
            {"name", Key::Name},         {"tag", Key::Tag},           {"layer", Key::Layer},    {"active", Key::Active},
            {"position", Key::Position}, {"euler", Key::Euler},       {"scale", Key::Scale},    {"components", Key::Components},
            {"children", Key::Children}, {"template", Key::Other},    {"overrides", Key::Other}, {"comment", Key::Other}};
        for (const auto& [name, k] : keys)
            if (name == key) return k;
        return Key::Unknown;
    }

    // A value read through its field codec, for the object's own keys that go through a setter.
    template <class T>
    static T readAs(const Json& value, LoadContext& ctx) {
        // Starts from a fresh T, not from the object's current value, so the setter that receives
        // the result replaces the old value whole.
        T t{};
        FieldCodec<T>::read(t, value, ctx);
        return t;
    }

    // Touches only the keys present, in file order, which lets the same code serve a first
    // description, an instance's changes and an override patch. The place in ctx is back to its
    // starting length on return.
    void apply(GameObject& o, const Json& j, LoadContext& ctx, int depth) {
        if (!j.is_object()) ctx.fail("expected an object description");
        const size_t where = ctx.where.size();
        for (auto& [key, value] : j.items()) {
            ctx.where.resize(where);
            ctx.where.append("/").append(key);
            switch (keyOf(key)) {
            case Key::Unknown: ctx.fail("unknown key \"" + key + "\"");
            case Key::Name: FieldCodec<std::string>::read(o.name, value, ctx); break;
            case Key::Tag: o.tag = readAs<std::string>(value, ctx); break;
            case Key::Layer: {
                int layer = 0;
                if (!detail::wholeNumber(value, 0, 31, layer)) ctx.fail("a layer is 0 to 31, not " + value.dump());
                o.setLayer(layer);
                break;
            }
            case Key::Active: o.setActive(readAs<bool>(value, ctx)); break;
            case Key::Position: o.transform().setLocalPosition(readAs<Vec3>(value, ctx)); break;
            case Key::Euler: o.transform().setLocalEulerAngles(readAs<Vec3>(value, ctx)); break;
            case Key::Scale: o.transform().setLocalScale(readAs<Vec3>(value, ctx)); break;
            case Key::Components: applyComponents(o, value, ctx); break;
            case Key::Children:
                if (!value.is_array()) ctx.fail("expected a list of objects");
                // Children are added, never matched to existing ones by name: a template with two
                // children and an instance listing one gives three.
                for (size_t i = 0; i < value.size(); ++i) {
                    ctx.where.resize(where);
                    ctx.where.append("/children/").append(std::to_string(i));
                    build(value[i], &o, ctx, depth + 1);
                }
                break;
            // build and buildInstance read these keys themselves. An override patch comes straight
            // here, so they have no effect in one.
            case Key::Other: break;
            }
        }
        ctx.where.resize(where);
    }

    void applyComponents(GameObject& o, const Json& value, LoadContext& ctx) {
        if (!value.is_object()) ctx.fail("expected {\"ComponentType\": {fields}}");
        const size_t where = ctx.where.size();
        for (auto& [type, fields] : value.items()) {
            ctx.where.resize(where);
            ctx.where.append("/").append(type);
            const TypeInfo* info = registry().find(type);
            if (!info) ctx.fail("unknown component type \"" + type + "\"");
            if (!fields.is_object()) ctx.fail("expected the component's fields as an object");
            Behaviour* c = nullptr;
            for (auto& existing : o.components()) {
                // Compares registered descriptions by address, so only the very same type matches,
                // and the first such component is the one changed.
                if (existing->typeInfo() == info) {
                    c = existing.get();
                    break;
                }
            }
            // A type not yet on the object is added, even when its fields are an empty {}.
            if (!c) c = &o.addComponent(*info);
            for (auto& [fname, fvalue] : fields.items()) {
                ctx.where.resize(where);
                ctx.where.append("/").append(type).append("/").append(fname);
                // "enabled" is handled before the field lookup because it must go through
                // setEnabled, which tells the scene when the value changes.
                if (fname == "enabled") {
                    bool on = true;
                    FieldCodec<bool>::read(on, fvalue, ctx);
                    c->setEnabled(on);
                    continue;
                }
                const FieldInfo* f = info->field(fname);
                if (!f) ctx.fail("component " + type + " has no field \"" + fname + "\"");
                f->read(*c, fvalue, ctx);
            }
        }
        ctx.where.resize(where);
    }

    Scene& scene_;
    std::vector<LoadContext::Deferred>& deferred_;
    GameObject* first_ = nullptr;
};

// Called once the whole tree is built, so deferred work can reach objects described later in the
// file. A throw skips the remaining entries and leaves the cleanup to the caller.
void runDeferred(std::vector<LoadContext::Deferred>& deferred) {
    for (size_t i = 0; i < deferred.size(); ++i) {
        auto& d = deferred[i];
        d.fn(d.context);
    }
}
}  // namespace

bool Scene::load(const std::string& file, std::string* error) {
    Json doc;
    try {
        doc = Resources::readJson(file);
        if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
            throw ContentError(file, "", "a scene file is {\"objects\": [...]}");
    } catch (const ContentError& e) {
        if (error) *error = e.what();
        return false;
    }
    // The file has been read and its outer shape checked by now, so a failure up to here leaves
    // the current scene as it was. A content error after this point leaves an emptied scene
    // instead.
    clear();
    file_ = file;
    std::vector<LoadContext::Deferred> deferred;
    std::vector<GameObject*> built;
    try {
        Builder b(*this, deferred);
        LoadContext ctx;
        ctx.file = file;
        ctx.deferred = &deferred;
        const Json& objects = doc["objects"];
        for (size_t i = 0; i < objects.size(); ++i) {
            ctx.where = "/objects/" + std::to_string(i);
            built.push_back(&b.build(objects[i], nullptr, ctx));
        }
        // Waits for every root, not just one, so work recorded under "/objects/0" may concern
        // "/objects/5".
        runDeferred(deferred);
    } catch (const ContentError& e) {
        clear();
        if (error) *error = e.what();
        return false;
    }
    // No root is adopted until all are built and the deferred work is done. Each is tested through
    // Ref at its turn, as it may be gone by then.
    for (GameObject* root : built)
        if (Ref<GameObject>(root)) adopt(*root);
    listener_.sceneLoaded();
    return true;
}

namespace {
// Builds a template's tree under parent without starting it; nothing stays behind on failure.
GameObject& buildTemplate(const Template& tmpl, GameObject* parent) {
    Scene& s = scene();
    std::vector<LoadContext::Deferred> deferred;
    LoadContext ctx;
    // A label for error messages, not a path that gets opened.
    ctx.file = "instantiate(" + tmpl.path() + ")";
    ctx.deferred = &deferred;
    Builder b(s, deferred);
    try {
        // Wrapping the path in a small description sends it down the same route as an instance
        // written in a scene file, with no changes of its own.
        GameObject& root = b.build(Json::object({{"template", tmpl.path()}}), parent, ctx);
        runDeferred(deferred);
        return root;
    } catch (...) {
        // Whatever was built before the failure, down to the first objects of a half-read layout.
        if (GameObject* root = b.first()) s.discard(*root);
        // Passes on the original error once the partial tree is discarded, so callers never
        // receive a half-built object.
        throw;
    }
}
}  // namespace

GameObject& instantiate(const Template& tmpl, Vec3 position, Quat rotation, GameObject* parent) {
    GameObject& root = buildTemplate(tmpl, parent);
    // Placed before adopt, so the object is already where it belongs when the scene takes it in.
    // This replaces the template's own position and rotation; its scale stays.
    root.transform().setPosition(position);
    root.transform().setRotation(rotation);
    scene().adopt(root);
    return root;
}

// Leaves the position and rotation as the template describes them, local to the parent.
GameObject& instantiate(const Template& tmpl, GameObject* parent) {
    GameObject& root = buildTemplate(tmpl, parent);
    scene().adopt(root);
    return root;
}

}  // namespace px
