#include "platform/core/Behaviour.h"

#include "platform/content/Registry.h"
#include "platform/core/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace px {

std::uint32_t detail::nextComponentTypeId() {
    static std::uint32_t next = 0;
    return ++next;
}

Behaviour::~Behaviour() { stopAllRoutines(); }

std::string className(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

const std::string& Behaviour::typeName() const {
    if (type_) return type_->name;
    // Components that were never registered (test helpers) are named by their C++ type.
    if (fallbackName_.empty()) fallbackName_ = className(typeid(*this));
    return fallbackName_;
}

void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->scene().behaviourEnabledChanged(*this);
}

void Behaviour::startRoutine(Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    routines_.push_back(h);
    owner_->scene().routineStarted(*this);
    owner_->scene().runRoutineStep(*this, h);
}

void Behaviour::stopAllRoutines() {
    for (auto h : routines_) {
        // A routine stopping itself cannot free its own frame while it runs; the scene frees it when it
        // next suspends.
        if (h.promise().running) h.promise().stopped = true;
        else h.destroy();
    }
    routines_.clear();
}

}  // namespace px
