#include "engine/scene/Component.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Invokes.h"
#include "engine/scene/World.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && alive() && !object_->isTemplate() && !object_->building_) World::Main().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view t) const { return object_->CompareTag(t); }

std::string Component::TypeNameOf() const { return record_ ? record_->name : Object::TypeNameOf(); }
std::string Component::ObjectName() const { return object_ ? object_->name() : TypeNameOf(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!alive() || !object_ || !object_->activeInHierarchy()) {
        Log::Error("Cannot start a routine on '" + ObjectName() + "': the object is inactive.", ObjectName());
        return {};
    }
    return RoutineScheduler::Main().Start(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(std::string_view routineName, OperationArg arg) {
    const NamedRoutine* r = record_ ? record_->FindRoutine(routineName) : nullptr;
    if (!r) {
        Log::Error("Routine '" + std::string(routineName) + "' couldn't be started: " + TypeNameOf() +
                       " has no routine of that name.",
                   ObjectName());
        return {};
    }
    if (!alive() || !object_ || !object_->activeInHierarchy()) {
        Log::Error("Cannot start a routine on '" + ObjectName() + "': the object is inactive.", ObjectName());
        return {};
    }
    Routine routine;
    try {
        routine = r->start(*this, arg);
    } catch (...) {
        Log::Exception(std::current_exception(), ObjectName());
        return {};
    }
    return RoutineScheduler::Main().Start(*this, std::move(routine), std::string(routineName));
}

void Component::StopRoutine(const RoutineHandle& handle) { RoutineScheduler::Main().Stop(handle); }
void Component::StopRoutine(std::string_view routineName) { RoutineScheduler::Main().StopByName(*this, routineName); }
void Component::StopAllRoutines() { RoutineScheduler::Main().StopAll(*this); }

void Component::Invoke(std::string_view op, float seconds) { Invokes::Schedule(*this, op, seconds); }
void Component::InvokeRepeating(std::string_view op, float seconds, float repeatRate) {
    Invokes::Schedule(*this, op, seconds, repeatRate);
}
void Component::CancelInvoke() { Invokes::Cancel(*this); }
void Component::CancelInvoke(std::string_view op) { Invokes::Cancel(*this, op); }
bool Component::IsInvoking() const { return Invokes::IsInvoking(*this); }
bool Component::IsInvoking(std::string_view op) const { return Invokes::IsInvoking(*this, op); }

}  // namespace Engine
