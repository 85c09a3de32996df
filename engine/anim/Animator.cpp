/*
 * Runs a single-layer state machine over a shared controller asset, with the current state, time
 * and parameter values held per animator. Methods that need the controller go through EnsureBound,
 * which rebinds when the asset has changed. Update tries one transition, then Advance moves the
 * time and collects the events passed, and Fire delivers them to the components of the object.
 * Handlers may change the state or destroy the animator, so Advance checks the epoch counter and
 * the life token before each event.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "engine/scene/GameObject.h"
#include "engine/anim/Animators.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

namespace {
// Builds the byte-wise lookup table of the reflected CRC-32: each entry is its index pushed
// through eight shift steps. Index 128 shifts down to 1 in seven steps, and the eighth leaves just
// the polynomial, 0xEDB88320.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        t[i] = c;
    }
    return t;
}

const char* TypeText(AnimatorControllerParameterType t) {
    switch (t) {
        case AnimatorControllerParameterType::Float: return "Float";
        case AnimatorControllerParameterType::Int: return "Int";
        case AnimatorControllerParameterType::Bool: return "Bool";
        case AnimatorControllerParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// The receiver's kind decides, not the stored value: an int 3 reaches a Float receiver as 3.0, but
// a float 1.5 reaches an Int receiver as 0.
OperationArg ArgumentFor(OperationArgKind kind, const AnimationEventArgument& a) {
    switch (kind) {
        case OperationArgKind::None: return std::monostate{};
        case OperationArgKind::Text:
            if (const auto* s = std::get_if<std::string>(&a.value)) return *s;
            return std::string();
        case OperationArgKind::Int:
            if (const auto* i = std::get_if<int>(&a.value)) return *i;
            return 0;
        case OperationArgKind::Float:
            if (const auto* f = std::get_if<float>(&a.value)) return *f;
            if (const auto* i = std::get_if<int>(&a.value)) return static_cast<float>(*i);
            return 0.0f;
        // The cast names the pointer type, so the argument holds a null Object*.
        case OperationArgKind::Object: return static_cast<Object*>(nullptr);
    }
    return std::monostate{};
}
}  // namespace

// Matches the short name or the "Base Layer." path by hash. The name check is needed because text
// without characters hashes to 0, the default of both hash fields, and would otherwise match when
// nothing plays.
bool AnimatorStateInfo::IsName(std::string_view stateName) const {
    const int h = Animator::StringToHash(stateName);
    return !name.empty() && (h == shortNameHash || h == fullPathHash);
}

void Animator::DeclareFields(Serial::TableBuilder<Animator>& t) {
    t.Field("controller", &Animator::controller)
        .Field("updateMode", &Animator::updateMode)
        .Field("speed", &Animator::speed);
}

int Animator::StringToHash(std::string_view text) {
    // Built on the first call and shared by later ones.
    static const auto table = MakeCrcTable();
    std::uint32_t c = 0xFFFFFFFFu;
    for (unsigned char ch : text) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
    // Hashes above 0x7FFFFFFF come out negative: "a" has the CRC 0xE8B7BE43 and returns
    // -390611389.
    return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// Reports only the first missing state. A null controller passes when no state is asked for.
Result<void> Animator::ValidateStates(const RuntimeAnimatorController* controller,
                                      const std::vector<std::string>& states, const std::string& fileLabel) {
    if (!controller) {
        if (states.empty()) return {};
        return Error{fileLabel + ": no animator controller holds the state '" + states.front() + "'"};
    }
    for (const std::string& s : states)
        if (!controller->FindState(s))
            return Error{fileLabel + ": animator controller '" + controller->name + "' has no state '" + s + "'"};
    return {};
}

// ---- binding ----
bool Animator::EnsureBound() const {
    // Comparing pointers catches a direct assignment to the public `controller` field at the next
    // use. Code that reads `bound_` must call this first.
    if (controller.shared() != bound_) Bind();
    return bound_ != nullptr;
}

void Animator::Bind() const {
    bound_ = controller.shared();
    params_.clear();
    state_ = -1;
    time_ = 0;
    entering_ = false;
    if (!bound_) return;
    // The values are copied, so setting a parameter on one animator leaves the shared controller
    // and other animators unchanged.
    for (const AnimatorParameterData& p : bound_->parameters)
        params_.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool});
    if (const AnimatorStateData* d = bound_->DefaultState()) {
        // DefaultState points into the `states` vector, so the pointer difference is the index:
        // the third state gives 2.
        state_ = static_cast<int>(d - bound_->states.data());
        entering_ = true;
    }
}

void Animator::SetController(Asset<RuntimeAnimatorController> c) {
    controller = std::move(c);
    // Binds even when the same asset is passed, so the state and parameters always reset.
    Bind();
    ++epoch_;
}

void Animator::Rebind() {
    Bind();
    ++epoch_;
}

void Animator::OnCreate() { EnsureBound(); }
void Animator::OnActivated() { Animators::Track(*this); }
void Animator::OnDeactivated() { Animators::Untrack(*this); }

const AnimatorStateData* Animator::Current() const {
    // Yields null for no controller, no default state or an index out of range; callers treat that
    // as nothing playing.
    if (!EnsureBound() || state_ < 0 || state_ >= static_cast<int>(bound_->states.size())) return nullptr;
    return &bound_->states[static_cast<std::size_t>(state_)];
}

// ---- playing ----
void Animator::Enter(int index, float normalizedTime) {
    state_ = index;
    time_ = normalizedTime;
    entering_ = true;
    // Lets an Advance that is still firing events see that its state was left or restarted.
    ++epoch_;
}

void Animator::PlayState(const AnimatorStateData* state, std::string_view requested, int layer, float normalizedTime) {
    // Must come first, since the later messages and the index calculation read `bound_`.
    if (!EnsureBound()) {
        Log::Warning("Animator on '" + ObjectName() + "' has no controller; the state '" + std::string(requested) +
                         "' was not played.",
                     ObjectName());
        return;
    }
    // Both 0 and -1 select the one layer.
    if (layer != 0 && layer != -1) {
        Log::Error("Animator on '" + ObjectName() + "': layer " + std::to_string(layer) + " does not exist.",
                   ObjectName());
        return;
    }
    if (!state) {
        Log::Error("Animator on '" + ObjectName() + "': state '" + std::string(requested) +
                       "' could not be found in controller '" + bound_->name + "'.",
                   ObjectName());
        return;
    }
    const int index = static_cast<int>(state - bound_->states.data());
    // This is kKeepTime. Playing the current state again returns without touching its time or the
    // epoch, so a state at 0.4 stays at 0.4; another state starts at 0.
    if (std::isinf(normalizedTime) && normalizedTime < 0) {
        if (index == state_) return;
        normalizedTime = 0;
    }
    // NaN and positive infinity become 0, which keeps the event arithmetic in Advance on finite
    // numbers.
    if (!std::isfinite(normalizedTime)) normalizedTime = 0;
    Enter(index, normalizedTime);
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    // Without a controller the lookup is skipped and PlayState logs the warning.
    PlayState(EnsureBound() ? bound_->FindState(stateName) : nullptr, stateName, layer, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    PlayState(EnsureBound() ? bound_->FindState(stateHash) : nullptr, "#" + std::to_string(stateHash), layer,
              normalizedTime);
}

void Animator::CrossFade(std::string_view stateName, float /*seconds*/, int layer, float normalizedTimeOffset) {
    Play(stateName, layer, normalizedTimeOffset);
}

void Animator::CrossFade(int stateHash, float /*seconds*/, int layer, float normalizedTimeOffset) {
    Play(stateHash, layer, normalizedTimeOffset);
}

bool Animator::HasState(int layer, int stateHash) const {
    // Accepts layer 0 only, unlike Play, which also takes -1.
    return layer == 0 && EnsureBound() && bound_->FindState(stateHash) != nullptr;
}

bool Animator::HasState(std::string_view stateName) const {
    return EnsureBound() && bound_->FindState(stateName) != nullptr;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorStateData* s = layer == 0 ? Current() : nullptr;
    if (!s) return info;
    info.name = s->name;
    info.shortNameHash = StringToHash(s->name);
    info.fullPathHash = StringToHash("Base Layer." + s->name);
    // The time is not wrapped: a looping state reads 2.25 a quarter of the way through its third
    // loop.
    info.normalizedTime = time_;
    info.length = s->length;
    info.speed = s->speed;
    info.loop = s->loop;
    return info;
}

// ---- parameters ----
const Animator::Parameter* Animator::FindParameter(std::string_view name) const {
    if (!EnsureBound()) return nullptr;
    for (const Parameter& p : params_)
        if (p.name == name) return &p;
    return nullptr;
}

Animator::Parameter* Animator::FindParameter(std::string_view name, AnimatorControllerParameterType type,
                                             const char* op) {
    // Shares the const lookup; writing through the result is allowed because `params_` is a
    // mutable member.
    auto* p = const_cast<Parameter*>(static_cast<const Animator*>(this)->FindParameter(name));
    if (!p) {
        Log::Warning("Animator on '" + ObjectName() + "': parameter '" + std::string(name) + "' does not exist.",
                     ObjectName());
        return nullptr;
    }
    if (p->type != type) {
        Log::Warning("Animator on '" + ObjectName() + "': " + op + " on parameter '" + std::string(name) +
                         "', which is a " + TypeText(p->type) + ".",
                     ObjectName());
        return nullptr;
    }
    return p;
}

void Animator::SetBool(std::string_view parameter, bool value) {
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Bool, "SetBool")) p->b = value;
}
void Animator::SetInteger(std::string_view parameter, int value) {
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Int, "SetInteger")) p->i = value;
}
void Animator::SetFloat(std::string_view parameter, float value) {
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Float, "SetFloat")) p->f = value;
}
void Animator::SetTrigger(std::string_view parameter) {
    // A trigger uses the same field as a bool and stays set until a transition consumes it or
    // ResetTrigger clears it.
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Trigger, "SetTrigger")) p->b = true;
}
void Animator::ResetTrigger(std::string_view parameter) {
    if (Parameter* p = FindParameter(parameter, AnimatorControllerParameterType::Trigger, "ResetTrigger")) p->b = false;
}
bool Animator::GetBool(std::string_view parameter) const {
    // The getters use the lookup that neither warns nor checks the type; an unknown name reads as
    // false or zero.
    const Parameter* p = FindParameter(parameter);
    return p && p->b;
}
int Animator::GetInteger(std::string_view parameter) const {
    const Parameter* p = FindParameter(parameter);
    return p ? p->i : 0;
}
float Animator::GetFloat(std::string_view parameter) const {
    const Parameter* p = FindParameter(parameter);
    return p ? p->f : 0.0f;
}

// ---- update ----
bool Animator::ConditionHolds(const AnimatorConditionData& c) const {
    const Parameter* p = FindParameter(c.parameter);
    // An unknown parameter fails every mode, IfNot included.
    if (!p) return false;
    const bool isFloat = p->type == AnimatorControllerParameterType::Float;
    const float value = isFloat ? p->f : static_cast<float>(p->i);
    switch (c.mode) {
        case AnimatorConditionMode::If: return p->b;
        case AnimatorConditionMode::IfNot: return !p->b;
        case AnimatorConditionMode::Greater: return value > c.threshold;
        case AnimatorConditionMode::Less: return value < c.threshold;
        // Equality works on ints only, with the threshold cut to a whole number: 2.9 compares as
        // 2. A Float parameter satisfies neither this nor NotEqual.
        case AnimatorConditionMode::Equals: return !isFloat && p->i == static_cast<int>(c.threshold);
        case AnimatorConditionMode::NotEqual: return !isFloat && p->i != static_cast<int>(c.threshold);
    }
    return false;
}

bool Animator::TakeTransition() {
    const AnimatorStateData* cur = Current();
    if (!cur) return false;
    // Pass 0 looks at any-state transitions and pass 1 at those leaving the current state, so an
    // any-state transition wins even when it is listed later.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransitionData& t : bound_->transitions) {
            const bool anyState = t.from.empty();
            if (anyState != (pass == 0)) continue;
            // An any-state transition into the current state is skipped; otherwise it would
            // restart that state on every update while its conditions hold.
            if (anyState ? t.to == cur->name : t.from != cur->name) continue;
            // Compared with the unwrapped time, so an exit time of 0.75 is also met at 1.2, in the
            // second loop.
            if (t.hasExitTime && time_ < t.exitTime) continue;
            // With no conditions this is true, so such a transition depends on its exit time
            // alone.
            if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                             [&](const AnimatorConditionData& c) { return ConditionHolds(c); }))
                continue;
            const AnimatorStateData* to = bound_->FindState(t.to);
            // Checked before the triggers are cleared, so a transition without a target uses none
            // up.
            if (!to) continue;
            for (const AnimatorConditionData& c : t.conditions)
                for (Parameter& p : params_)
                    if (p.name == c.parameter && p.type == AnimatorControllerParameterType::Trigger) p.b = false;
            Enter(static_cast<int>(to - bound_->states.data()), t.offset);
            return true;
        }
    }
    return false;
}

void Animator::Update(float deltaTime) {
    if (!Current()) return;
    // Runs before Advance, so a newly entered state already receives this update's time.
    TakeTransition();
    // A negative product counts as 0. Even then the first update of a state fires an event at its
    // start time.
    Advance(std::max(0.0f, deltaTime * speed));
}

void Animator::Advance(float delta) {
    const AnimatorStateData* st = Current();
    if (!st) return;
    const std::uint64_t epoch = epoch_;
    const bool first = entering_;
    // Cleared before any event fires, so a handler that enters a state can set it again.
    entering_ = false;
    struct Due {
        float at;
        std::size_t index;
    };
    std::vector<Due> due;
    // Handled apart because the other branch divides by the length. Later updates return early, so
    // the events fire once.
    if (st->length <= 0) {
        if (!first) return;
        time_ = 1;
        for (std::size_t i = 0; i < st->events.size(); ++i) due.push_back({st->events[i].time, i});
    } else {
        const float t0 = time_;
        // With delta 0.5, state speed 1 and length 2, the normalised time grows by 0.25.
        const float t1 = t0 + delta * st->speed / st->length;
        time_ = t1;
        for (std::size_t i = 0; i < st->events.size(); ++i) {
            const float e = std::clamp(st->events[i].time, 0.0f, 1.0f);
            if (st->loop) {
                // The first occurrence e + k at or after t0 (after t0 unless this is the first update).
                float k = std::ceil(t0 - e);
                // An occurrence exactly at t0 belongs to the previous update. For e = 0.25 and t0
                // = 1.25, ceil(1.0) gives 1 and lands on t0, so k becomes 2 and the event waits
                // for 2.25. From t0 = 1.0, k is 1 and it is due at 1.25.
                if (!first && e + k <= t0) k += 1;
                if (e + k <= t1) due.push_back({e + k, i});
            } else {
                // The strict comparison after the first update keeps an event at t0 from firing
                // twice.
                const bool after = first ? e >= t0 : e > t0;
                if (after && e <= t1) due.push_back({e, i});
            }
        }
    }
    // Stable, so events at equal times keep their order in the state.
    std::stable_sort(due.begin(), due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    // The state data stays valid: `bound_` holds the controller while this runs.
    const std::shared_ptr<RuntimeAnimatorController> hold = bound_;
    const std::shared_ptr<ObjectLife> life = Life();
    for (const Due& d : due) {
        // The life token outlives the animator, so it is tested first; `epoch_` is a member and
        // may be read only while the object is alive.
        if (!life->alive.load() || epoch_ != epoch) return;
        Fire(st->events[d.index]);
    }
}

void Animator::Fire(const AnimationEventData& e) {
    // Takes a snapshot before calling anything, since a handler may add or remove components and
    // so change the list being walked.
    std::vector<Component*> receivers;
    std::vector<std::shared_ptr<ObjectLife>> lives;
    for (const auto& c : gameObject().components()) {
        receivers.push_back(c.get());
        lives.push_back(c->Life());
    }
    bool received = false;
    for (std::size_t i = 0; i < receivers.size(); ++i) {
        // Skips a component destroyed by an earlier receiver of the same event; its raw pointer
        // must not be used.
        if (!lives[i]->alive.load()) continue;
        Component& c = *receivers[i];
        const NamedOperation* op = c.Record().FindOperation(e.function);
        // An operation with no callable does not count as a receiver.
        if (!op || !op->call) continue;
        received = true;
        Log::Guard([&] { op->call(c, ArgumentFor(op->kind, e.argument)); }, [&c] { return c.ObjectName(); });
    }
    // Reached with `received` false only when no handler ran.
    if (!received) Log::Error("AnimationEvent '" + e.function + "' has no receiver", ObjectName());
}

}  // namespace Engine
