/*
 * Queues pointer events by frame and converts recorded streams to and from JSON lines. A script is
 * read line by line, checked, and sorted by frame; feed then finds one frame's entries and pushes
 * them into an Input, whose take() hands them out. Call feed before take() for events to arrive in
 * the same frame. A bad line throws ContentError and no script is returned.
 */
#include "platform/core/Input.h"

#include "platform/content/FieldCodec.h"
#include "platform/content/LoadContext.h"
#include "platform/content/Resources.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>

namespace px {

const std::vector<PointerEvent>& Input::take() {
    // The two lists swap their room, so a frame's events cost no allocation.
    last_.swap(pending_);
    // After the swap this holds the previous frame's events, so they are dropped here; a reference
    // returned by take() shows the new events from the next call on.
    pending_.clear();
    return last_;
}

InputScript InputScript::load(const std::string& file) {
    // A folder opens as a stream that reads as empty: it would pass for a script without events.
    std::error_code ec;
    // With ec given, a failed lookup returns false instead of throwing, so a missing file goes on
    // to the stream check below.
    if (std::filesystem::is_directory(file, ec)) throw ContentError(file, "", "is a folder, not a file of pointer events");
    std::ifstream in(file);
    if (!in) throw ContentError(file, "", "file not found or unreadable");
    return read(in, file);
}

InputScript InputScript::read(std::istream& in, const std::string& file) {
    InputScript script;
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        // Blank lines are counted before they are skipped, so the number in a message matches the
        // file.
        ++lineNo;
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = "line " + std::to_string(lineNo);
        Resources::checkNesting(text, file, where);
        Json j;
        try {
            j = Json::parse(text);
        } catch (const nlohmann::json::exception&) {
            // A syntax error, or a number too large for a double.
            throw ContentError(file, where, "not a JSON object");
        }
        if (!j.is_object() || !j.contains("frame") || !j["frame"].is_number_integer() || !j.contains("type") ||
            !j["type"].is_string() || !j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
            throw ContentError(file, where, "expected {\"frame\": N, \"type\": \"down|drag|up|size\", \"x\": X, \"y\": Y}");
        Entry e;
        // A negative frame such as -1 passes the integer test above and is refused here.
        if (!detail::wholeNumber(j["frame"], 0LL, std::numeric_limits<long long>::max(), e.frame))
            throw ContentError(file, where + "/frame", "frames count from 0, not " + j["frame"].dump());
        std::string type = j["type"].get<std::string>();
        if (type == "down") e.event.type = PointerEvent::Type::Down;
        else if (type == "drag") e.event.type = PointerEvent::Type::Drag;
        else if (type == "up") e.event.type = PointerEvent::Type::Up;
        else if (type == "size") e.screenSize = true;
        else throw ContentError(file, where, "type must be \"down\", \"drag\", \"up\" or \"size\", not \"" + type + "\"");
        LoadContext at;
        at.file = file;
        at.where = where + "/x";
        e.event.position.x = detail::readNumber(j["x"], at);
        at.where = where + "/y";
        e.event.position.y = detail::readNumber(j["y"], at);
        // Written as negated comparisons so that a NaN would be refused too.
        if (e.screenSize && (!(e.event.position.x >= 1) || !(e.event.position.y >= 1)))
            throw ContentError(file, where, "a screen size is at least 1 x 1 pixels");
        if (j.contains("pointer")) {
            at.where = where + "/pointer";
            FieldCodec<int>::read(e.event.pointerId, j["pointer"], at);
        }
        script.entries.push_back(e);
    }
    // Stable, so entries of one frame keep their file order: a down written before an up at frame
    // 30 is still fed first. The sort also lets feed use a binary search.
    std::stable_sort(script.entries.begin(), script.entries.end(), [](const Entry& a, const Entry& b) { return a.frame < b.frame; });
    return script;
}

void InputScript::feed(long long frame, Input& into) const {
    auto it = std::lower_bound(entries.begin(), entries.end(), frame, [](const Entry& e, long long f) { return e.frame < f; });
    for (; it != entries.end() && it->frame == frame; ++it) {
        // A size entry still carries the default type Down, so it must be told apart here or it
        // would be queued as a press.
        if (it->screenSize) into.screenSize = it->event.position;
        else into.push(it->event);
    }
}

std::string InputScript::line(long long frame, const PointerEvent& e) {
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["type"] = e.type == PointerEvent::Type::Down ? "down" : e.type == PointerEvent::Type::Drag ? "drag" : "up";
    j["x"] = e.position.x;
    j["y"] = e.position.y;
    // Left out for pointer 0, the value an entry has when read without the field.
    if (e.pointerId != 0) j["pointer"] = e.pointerId;
    return j.dump();
}

std::string InputScript::sizeLine(long long frame, Vec2 screenSize) {
    nlohmann::ordered_json j;
    j["frame"] = frame;
    j["type"] = "size";
    j["x"] = screenSize.x;
    j["y"] = screenSize.y;
    return j.dump();
}

}  // namespace px
