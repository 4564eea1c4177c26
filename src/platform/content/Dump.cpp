/*
 * Turns a scene into one JSON document: writeDump opens the file, dumpScene adds the frame and
 * time and walks the scene, and dumpObject writes each object. Component fields go through the
 * write functions of their registered type descriptions, so a newly described field appears
 * without a change here.
 */
#include "platform/content/Dump.h"

#include "platform/content/Registry.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"

#include <fstream>

namespace px {

using Json = nlohmann::ordered_json;

Json dumpObject(const GameObject& o) {
    Json j;
    j["path"] = o.path();
    j["name"] = o.name;
    j["tag"] = o.tag.str();
    j["layer"] = o.layer();
    j["active"] = o.activeSelf();
    j["position"] = FieldCodec<Vec3>::write(o.transform().position());
    j["euler"] = FieldCodec<Vec3>::write(o.transform().eulerAngles());
    Json comps = Json::object();
    for (auto& c : o.components()) {
        const TypeInfo* info = c->typeInfo();
        // Without a type description there is neither a name to file the component under nor a
        // list of fields to write.
        if (!info) continue;
        Json fields = Json::object();
        // Written only for a disabled component, so a missing entry means enabled.
        if (!c->enabled()) fields["enabled"] = false;
        for (auto& f : info->fields) fields[f.name] = f.write(*c);
        comps[info->name] = std::move(fields);
    }
    j["components"] = std::move(comps);
    return j;
}

Json dumpScene(const Scene& scene) {
    Json j;
    j["frame"] = time().frameCount;
    j["time"] = time().time;
    Json objects = Json::array();
    scene.forEachObject([&](GameObject& o) { objects.push_back(dumpObject(o)); });
    j["objects"] = std::move(objects);
    return j;
}

bool writeDump(const Scene& scene, const std::string& file) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        log().error("Cannot write the scene dump to {}", file);
        return false;
    }
    out << dumpScene(scene).dump(1) << "\n";
    return static_cast<bool>(out);
}

}  // namespace px
