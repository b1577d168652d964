/*
 * Gives components their identity, their enabled switch and their routines. Switching a component
 * on or off goes on to the lifecycle code only while its object is active in the hierarchy.
 * Routines are handed to the engine's runner, and routines_ holds the ids that belong to this
 * component. Destruction takes a live component out of the registry's lists and stops what it
 * still runs, provided an engine is there.
 */
#include "platform/engine/component.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/internal.h"
#include "platform/engine/transform.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>

namespace zq {

int detail::nextInstanceId() {
    // Main-thread objects mostly, but a copy may be made anywhere.
    static std::atomic<int> next{1};
    int id = next.fetch_add(1, std::memory_order_relaxed);
    // After wrapping round, the counter yields 0 once; a second draw skips it, so -1 is followed
    // by 1.
    if (id == 0) id = next.fetch_add(1, std::memory_order_relaxed);
    return id;
}

namespace {
std::string shortTypeName(const std::type_info& t) {
    int status = 0;
    char* d = abi::__cxa_demangle(t.name(), nullptr, nullptr, &status);
    std::string full = (status == 0 && d) ? d : t.name();
    std::free(d);
    // Template names stay whole, since the last "::" may lie inside an argument: zq::Box<zq::Item>
    // would be cut to Item>. A plain zq::Item becomes Item.
    if (full.find('<') == std::string::npos) {
        auto pos = full.rfind("::");
        if (pos != std::string::npos) full = full.substr(pos + 2);
    }
    return full;
}
} // namespace

Component::~Component() {
    if (auto* e = Engine::tryCurrent()) {
        if (live_) e->registry().leave(*this);
        if (!routines_.empty()) e->routines().stopAll(*this);
    }
}

const std::string& Component::name() const {
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

const char* Component::typeName() const {
    if (typeName_.empty()) typeName_ = shortTypeName(typeid(*this));
    return typeName_.c_str();
}

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before activate or deactivate runs, so isActiveAndEnabled() already answers with the
    // new value there.
    enabled_ = on;
    if (Engine* e = Engine::tryCurrent()) e->noteStructureChange();
    if (destroyed_ || !gameObject_ || !gameObject_->activeInHierarchy()) return;
    if (on) detail::Lifecycle::activate(*this);
    else detail::Lifecycle::deactivate(*this);
}

std::shared_ptr<Component> Component::clone() const { return cloner_ ? cloner_(*this) : nullptr; }

RoutineHandle Component::startRoutine(Routine r) {
    if (!r.valid()) return {};
    if (destroyed_ || !gameObject_) {
        EngineLog::instance().error(std::string("Cannot start a routine on a destroyed ") + typeName());
        return {};
    }
    if (!gameObject_->activeInHierarchy()) {
        EngineLog::instance().error(std::string("Cannot start a routine on ") + typeName() + " of \"" +
                                    name() + "\": the object is inactive");
        return {};
    }
    return Engine::current().routines().start(*this, std::move(r));
}

void Component::stopRoutine(const RoutineHandle& h) {
    if (!h) return;
    // Only ids in this component's own list are stopped; a handle to another component's routine
    // is ignored.
    for (auto id : routines_)
        if (id == h.id()) {
            Engine::current().routines().stop(id);
            return;
        }
}

void Component::stopAllRoutines() {
    if (routines_.empty()) return;
    Engine::current().routines().stopAll(*this);
}

namespace detail {

void logCallbackException(const Component* c, const char* callback, const char* what) {
    std::string line = std::string("Exception in ") + callback;
    if (c) {
        line += std::string(" of ") + c->typeName();
        // A destroyed component is logged by type alone, without asking for its object's name.
        if (!c->destroyed() && !c->name().empty()) line += " on \"" + c->name() + "\"";
    }
    line += ": ";
    line += what;
    EngineLog::instance().error(line);
}

} // namespace detail
} // namespace zq
