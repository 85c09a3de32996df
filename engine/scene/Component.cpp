/*
 * Ties a component to the object it sits on, to the routine scheduler and to the delayed calls.
 * object_ and record_ stay null until GameObject::Attach sets them, so the methods that can run
 * earlier test them, while plain forwards such as name() and transform() need an attached
 * component. Both StartRoutine overloads pass CanStartRoutine before the scheduler sees anything;
 * stops and cancels go through without a check.
 */
#include "engine/scene/GameObject.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/Invokes.h"
#include "engine/scene/WorldInternal.h"

namespace Engine {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() { return object_->transform(); }
// A const method leaves the object behind object_ non-const, so as_const is what picks the const
// overload.
const Transform& Component::transform() const { return std::as_const(*object_).transform(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored in every case, but templates, destroyed objects and scenes still being
    // built get no lifecycle step from it.
    if (object_ && alive() && !object_->isTemplate() && !object_->building_) WorldLifecycle::OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return alive() && enabled_ && object_ && object_->activeInHierarchy();
}

const std::string& Component::name() const { return object_->name(); }
const std::string& Component::tag() const { return object_->tag(); }
bool Component::CompareTag(std::string_view t) const { return object_->CompareTag(t); }

std::string Component::TypeNameOf() const { return record_ ? record_->name : Object::TypeNameOf(); }
std::string Component::ObjectName() const { return object_ ? object_->name() : TypeNameOf(); }

namespace {
// Why a routine cannot start on `c`, or empty when it can.
std::string RefusalOf(const Component& c) {
    // A destroyed object also counts as inactive in the hierarchy, so this test comes first to
    // give the real reason. enabled() is not asked: a disabled component can still start routines.
    if (!c.gameObject().alive()) return "the object is destroyed.";
    if (!c.alive()) return "the component is destroyed.";
    if (!c.gameObject().activeInHierarchy()) return "the object is inactive.";
    return {};
}
}  // namespace

bool Component::CanStartRoutine() const {
    // RefusalOf dereferences the object, so the detached case is settled here.
    const std::string why = object_ ? RefusalOf(*this) : std::string("the component is on no object.");
    if (why.empty()) return true;
    Log::Error("Cannot start a routine on '" + ObjectName() + "': " + why, ObjectName());
    return false;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!CanStartRoutine()) return {};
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
    if (!CanStartRoutine()) return {};
    Routine routine;
    // The routine is made under Guard; when that answers false, nothing reaches the scheduler and
    // the caller gets an empty handle.
    if (!Log::Guard([&] { routine = r->start(*this, arg); }, [this] { return ObjectName(); })) return {};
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
