/*
 * Turns a failed reference or list index into words that name the likely field. A reference is
 * found by its address, compared with the described fields of components; an index error carries
 * no address, so its list is inferred from the size in the exception's text. Both start from the
 * component that failed, which may be null.
 */
#include "platform/content/FailurePlace.h"

#include "platform/content/Registry.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <optional>
#include <vector>

namespace px {

namespace {

// The field of `b` that holds the address, as `field "name"` or `field "list[2]"`.
std::optional<std::string> fieldHolding(const Behaviour& b, const void* address) {
    const TypeInfo* info = b.typeInfo();
    if (!info) return std::nullopt;
    for (const FieldInfo& f : info->fields)
        if (std::optional<std::string> at = f.locate(b, address)) return "field \"" + f.name + *at + "\"";
    return std::nullopt;
}

// The number after the next "(which is ", as libstdc++ words its range checks.
std::optional<std::size_t> nextWhichIs(const std::string& text, std::size_t& from) {
    // Moves from past the marker, so a second call reads the second number.
    static const std::string marker = "(which is ";
    std::size_t at = text.find(marker, from);
    if (at == std::string::npos) return std::nullopt;
    from = at + marker.size();
    try {
        // Parsing stops at the closing bracket; stoul throws when there are no digits or the
        // number is too large.
        return std::stoul(text.substr(from));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

std::string describeMissingReference(const Behaviour* component, const MissingReference& e) {
    if (!e.ref()) return e.what();
    const std::string state = std::string(e.destroyed() ? " was destroyed" : " is not set") + " (a reference to " +
                              registry().nameOf(e.target()) + ")";
    if (component)
        if (std::optional<std::string> field = fieldHolding(*component, e.ref())) return *field + state;
    // Reached through another component's field (other->target->...).
    std::optional<std::string> elsewhere;
    scene().forEachObject([&](GameObject& o) {
        for (const auto& c : o.components()) {
            // The visit runs on after a match, so this check keeps the first one found and also
            // skips the component already searched.
            if (elsewhere || c.get() == component) continue;
            if (std::optional<std::string> field = fieldHolding(*c, e.ref()))
                elsewhere = *field + " of " + o.path() + " (" + c->typeName() + ")";
        }
    });
    if (elsewhere) return *elsewhere + state;
    return "a reference that is no component's field" + state;
}

std::string describeIndexOutOfRange(const Behaviour* component, const std::out_of_range& e) {
    // "vector::_M_range_check: __n (which is 3) >= this->size() (which is 0)"
    const std::string what = e.what();
    std::size_t from = 0;
    const std::optional<std::size_t> index = nextWhichIs(what, from);
    const std::optional<std::size_t> size = index ? nextWhichIs(what, from) : std::nullopt;
    // Text without both numbers is passed on unchanged.
    if (!size) return what;
    std::vector<std::string> lists;
    // Every list whose length equals the reported size is a candidate. For index 3 and size 0, one
    // empty list is named outright; two give: a list has no entry 3 (it has 0): "A" or "B".
    if (const TypeInfo* info = component ? component->typeInfo() : nullptr)
        for (const FieldInfo& f : info->fields)
            if (std::optional<std::size_t> entries = f.entries(*component); entries && *entries == *size) lists.push_back(f.name);
    const std::string counts = std::to_string(*index) + " (it has " + std::to_string(*size) + ")";
    if (lists.size() == 1) return "list \"" + lists[0] + "\" has no entry " + counts;
    std::string text = "a list has no entry " + counts;
    for (std::size_t i = 0; i < lists.size(); ++i) text += (i ? " or \"" : ": \"") + lists[i] + "\"";
    return text;
}

}  // namespace px
