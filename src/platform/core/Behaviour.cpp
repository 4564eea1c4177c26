#include "platform/core/Behaviour.h"

#include "platform/content/Registry.h"
#include "platform/core/Scene.h"

#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace px {

Behaviour::~Behaviour() { stopAllRoutines(); }

const std::string& Behaviour::typeName() const {
    if (type_) return type_->name;
    if (fallbackName_.empty()) {
        // Components that were never registered (test helpers) are named by their C++ type.
        int status = 0;
        char* demangled = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
        fallbackName_ = status == 0 && demangled ? demangled : typeid(*this).name();
        std::free(demangled);
        if (auto colon = fallbackName_.rfind("::"); colon != std::string::npos) fallbackName_ = fallbackName_.substr(colon + 2);
    }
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
