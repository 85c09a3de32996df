#pragma once
// Tweens: a value animated from its current value to an end value over a duration, through a
// getter and a setter.
//
//   Tween t = Tween::To([&] { return alpha; }, [&](float v) { alpha = v; }, 1.0f, 0.25f, canvasGroup)
//                 .SetEase(Ease::OutBack).SetDelay(0.1f).SetUpdate(TweenUpdate::Unscaled)
//                 .OnComplete([] { ... });
//   TweenCompletion done = t.WaitForCompletion();  // in a routine
//   co_await done;
//
// Time. A tween advances in frame phase 11 (Normal: scaled delta, time scale 0 holds it;
// Unscaled: the frame's real delta) or inside each fixed step (Fixed: the fixed delta), once
// Tweens::Install() has added the frame-loop hooks. Its clock starts when it is made: the pass
// of the frame (or fixed step) it was made in starts it without advancing it, so a tween of
// d seconds made in Tick completes in the frame whose time is d past the creation frame's, like
// WaitForSeconds. Elapsed time is summed in double precision; a tween completes when it is
// within 1 µs of its end.
//
// Start. The start value is read from the getter when the tween starts, after its delay; a
// speed-based tween then turns its speed into a duration (distance / speed). The delay runs
// once, before the first loop.
//
// Update of one tween: read the start value and run OnStart (the first time), OnStepComplete
// for each loop that ended, write the eased value, OnUpdate; at the end OnStepComplete,
// OnComplete and OnKill. A held tween (time scale 0, paused) is not updated. Callbacks may make,
// kill or complete any tween, including the one running, and replace their own callbacks; a
// tween made during a pass is started in that same pass. OnComplete runs at most once per
// tween (inside a sequence: once per loop of the sequence).
//
// Ending. Kill() ends a tween where it stands (OnKill runs); Kill(true) and Complete() jump to
// the end value first and run OnComplete. A tween whose target has been destroyed is killed
// without any callback (the setter is never called again). An exception thrown by a getter,
// setter, evaluator or callback is logged (Log::Exception) and kills that tween without further
// callbacks. Waits on a tween are released by completion and by every kind of kill.
//
// Handles share the tween's state: copies name the same tween; an empty or ended handle
// ignores every call and reports inactive. Main thread only.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Ease.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/object/Ref.h"
#include "engine/routine/Wait.h"

namespace Engine {

enum class TweenUpdate : std::uint8_t {
    Normal,    // scaled time, frame phase 11
    Unscaled,  // real time, frame phase 11
    Fixed,     // fixed delta, inside each fixed step (before the simulation)
};

enum class LoopType : std::uint8_t {
    Restart,  // every loop plays from the start value to the end value
    Yoyo,     // odd loops play back from the end value to the start value
};

// The object a tween animates. Implicit from an object, an object pointer or any Ref (the Ref's
// liveness record is kept, so interface Refs work). Identity is the object's liveness record.
class TweenTarget {
public:
    TweenTarget() = default;
    TweenTarget(std::nullptr_t) {}
    TweenTarget(const Object& target) : life_(target.Life()) {}
    TweenTarget(const Object* target) : life_(target ? target->Life() : nullptr) {}
    template <class T>
    TweenTarget(const Ref<T>& target) : life_(target.life()) {}

    bool assigned() const { return life_ != nullptr; }
    // False once an assigned target has been destroyed; true when no target is assigned.
    bool alive() const { return !life_ || life_->alive.load(std::memory_order_acquire); }
    const ObjectLife* key() const { return life_.get(); }

private:
    std::shared_ptr<ObjectLife> life_;
};

// What a tween animates, in terms of its eased position. Value tweens over a getter and a
// setter are one kind; shakes, punches and path tweens plug in the same way (Tween::Create).
class TweenEvaluator {
public:
    virtual ~TweenEvaluator() = default;
    // Called once when the tween starts (after its delay): read the start value here.
    virtual void Begin() {}
    // Writes the value at eased position `eased` (0 the start, 1 the end; eases with overshoot
    // and curves may leave [0, 1]). `linear` is the un-eased position within the loop, in [0, 1].
    virtual void Apply(float eased, float linear) = 0;
    // Distance from the start to the end value, read after Begin by speed-based tweens.
    virtual float Length() const { return 0.0f; }
    // Called once the tween has ended, outside any tween code: drop what it holds.
    virtual void Release() {}
};

// Interpolation of the value types Tween::To supports (unclamped, so overshooting eases work).
template <class T>
struct TweenValueTraits;
template <>
struct TweenValueTraits<float> {
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static float Distance(float a, float b) { return b > a ? b - a : a - b; }
};
// The vector lerps are Vector2/3/4::LerpUnclamped written out (same operations, so the same
// values), inline for the per-frame pass.
template <>
struct TweenValueTraits<Vector2> {
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
    }
    static float Distance(const Vector2& a, const Vector2& b) { return Vector2::Distance(a, b); }
};
template <>
struct TweenValueTraits<Vector3> {
    static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    }
    static float Distance(const Vector3& a, const Vector3& b) { return Vector3::Distance(a, b); }
};
template <>
struct TweenValueTraits<Vector4> {
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) { return Vector4::LerpUnclamped(a, b, t); }
    static float Distance(const Vector4& a, const Vector4& b) { return Vector4::Distance(a, b); }
};
template <>
struct TweenValueTraits<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) { return Color::LerpUnclamped(a, b, t); }
    // Euclidean distance over the four channels.
    static float Distance(const Color& a, const Color& b);
};

namespace detail {
// What an accessor tween's write needs, copied into the running tweens' packed per-frame record
// once the tween has started (its start value is known), so that a frame's write reads neither
// the evaluator nor its Ref: the object, the liveness record to check before writing (null when
// the pass has already checked it as the target's), and the start and end values.
struct TweenWriteData {
    static constexpr std::size_t kValueBytes = 32;
    void* object = nullptr;
    const ObjectLife* objectLife = nullptr;
    alignas(8) unsigned char values[kValueBytes] = {};

    template <class T>
    static constexpr bool Fits = std::is_trivially_copyable_v<T> && 2 * sizeof(T) <= kValueBytes;
    template <class T, class Obj>
    void Fill(const Ref<Obj>& ref, const ObjectLife* checked, const T& start, const T& end) {
        object = ref.raw();
        objectLife = ref.life().get() == checked ? nullptr : ref.life().get();
        std::memcpy(values, &start, sizeof(T));
        std::memcpy(values + sizeof(T), &end, sizeof(T));
    }
    // The object, or null when the write must go through the evaluator (its Ref throws).
    template <class Obj>
    Obj* Live() const {
        if (!object || (objectLife && !objectLife->alive.load(std::memory_order_acquire))) [[unlikely]]
            return nullptr;
        return static_cast<Obj*>(object);
    }
    template <class T>
    T Lerp(float eased) const {
        T a, b;
        std::memcpy(&a, values, sizeof(T));
        std::memcpy(&b, values + sizeof(T), sizeof(T));
        return TweenValueTraits<T>::Lerp(a, b, eased);
    }
};
}  // namespace detail

// Base of evaluators that read and write through a getter and a setter (shakes, punches, paths):
// both are dropped on release.
template <class T>
class FunctionTweenEvaluator : public TweenEvaluator {
public:
    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }

protected:
    FunctionTweenEvaluator(std::function<T()> getter, std::function<void(T)> setter)
        : getter_(std::move(getter)), setter_(std::move(setter)) {}
    std::function<T()> getter_;
    std::function<void(T)> setter_;
};

// The getter/setter evaluator behind Tween::To.
template <class T>
class ValueTweenEvaluator final : public TweenEvaluator {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;
    ValueTweenEvaluator(Getter getter, Setter setter, const T& end)
        : getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}
    void Begin() override { start_ = getter_(); }
    void Apply(float eased, float /*linear*/) override {
        setter_(TweenValueTraits<T>::Lerp(start_, end_, eased));
    }
    float Length() const override { return TweenValueTraits<T>::Distance(start_, end_); }
    void Release() override {
        getter_ = nullptr;
        setter_ = nullptr;
    }
    const T& start() const { return start_; }
    const T& end() const { return end_; }
    // Apply without the virtual call (the tween loop's path for value tweens).
    static void Write(TweenEvaluator& e, float eased) {
        auto& self = static_cast<ValueTweenEvaluator&>(e);
        self.setter_(TweenValueTraits<T>::Lerp(self.start_, self.end_, eased));
    }

private:
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

// A value tween over plain accessors of one engine object, held by a Ref: no std::function on
// the way to the object. A dead object throws MissingObjectError, as a getter/setter through a
// Ref would (the tween then ends with the exception logged). The engine's shortcuts use it.
template <class T, class Obj>
class AccessorTweenEvaluator final : public TweenEvaluator {
public:
    using Value = T;
    using Getter = T (*)(const Obj&);
    using Setter = void (*)(Obj&, const T&);
    AccessorTweenEvaluator(Ref<Obj> object, Getter getter, Setter setter, const T& end)
        : object_(std::move(object)), getter_(getter), setter_(setter), end_(end) {}
    void Begin() override { start_ = getter_(*object_); }
    void Apply(float eased, float /*linear*/) override { Write(*this, eased); }
    float Length() const override { return TweenValueTraits<T>::Distance(start_, end_); }
    void Release() override { object_.Reset(); }
    static void Write(TweenEvaluator& e, float eased) {
        auto& self = static_cast<AccessorTweenEvaluator&>(e);
        self.setter_(*self.object_, TweenValueTraits<T>::Lerp(self.start_, self.end_, eased));
    }
    // The write from the packed record (see detail::TweenWriteData); the setter stays with
    // the evaluator, which is read only on the way to it.
    void Fill(detail::TweenWriteData& d, const ObjectLife* checked) const { d.Fill(object_, checked, start_, end_); }
    static void Put(TweenEvaluator& e, const detail::TweenWriteData& d, float eased) {
        Obj* object = d.Live<Obj>();
        if (!object) return Write(e, eased);
        static_cast<AccessorTweenEvaluator&>(e).setter_(*object, d.Lerp<T>(eased));
    }

private:
    Ref<Obj> object_;
    Getter getter_;
    Setter setter_;
    T start_{};
    T end_;
};

// The same with the accessors fixed at compile time (Tween::ToBound): the setter is inlined into
// the pass's write, and the evaluator holds only the object and the two values.
template <class T, class Obj, T (*Get)(const Obj&), void (*Set)(Obj&, const T&)>
class BoundAccessorTweenEvaluator final : public TweenEvaluator {
public:
    using Value = T;
    BoundAccessorTweenEvaluator(Ref<Obj> object, const T& end) : object_(std::move(object)), end_(end) {}
    void Begin() override { start_ = Get(*object_); }
    void Apply(float eased, float /*linear*/) override { Write(*this, eased); }
    float Length() const override { return TweenValueTraits<T>::Distance(start_, end_); }
    void Release() override { object_.Reset(); }
    static void Write(TweenEvaluator& e, float eased) {
        auto& self = static_cast<BoundAccessorTweenEvaluator&>(e);
        Set(*self.object_, TweenValueTraits<T>::Lerp(self.start_, self.end_, eased));
    }
    // The write from the packed record alone (see detail::TweenWriteData).
    void Fill(detail::TweenWriteData& d, const ObjectLife* checked) const { d.Fill(object_, checked, start_, end_); }
    static void Put(TweenEvaluator& e, const detail::TweenWriteData& d, float eased) {
        Obj* object = d.Live<Obj>();
        if (!object) return Write(e, eased);
        Set(*object, d.Lerp<T>(eased));
    }

private:
    Ref<Obj> object_;
    T start_{};
    T end_;
};

namespace detail {
struct TweenState;
}

class Tween;

// Awaitable in a routine: ready once the tween has completed or been killed (at once for an
// empty handle). Polled with the frame-phase waits.
struct TweenCompletion {
    std::shared_ptr<detail::TweenState> state;
    std::shared_ptr<Wait> MakeWait() const;
};

class Tween {
public:
    using Callback = std::function<void()>;

    // An empty handle.
    Tween() = default;

    // Value tweens from the getter's value (read at the start) to `end`. The tween is playing
    // from the moment it is made; it needs Tweens::Install() to advance.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration,
                    TweenTarget target = {});
    static Tween To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                    float duration, TweenTarget target = {});
    static Tween To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                    float duration, TweenTarget target = {});
    static Tween To(std::function<Vector4()> getter, std::function<void(Vector4)> setter, Vector4 end,
                    float duration, TweenTarget target = {});
    static Tween To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration,
                    TweenTarget target = {});
    // A tween of any evaluator (shakes, punches, paths).
    static Tween Create(std::shared_ptr<TweenEvaluator> evaluator, float duration, TweenTarget target = {});
    // A value tween through plain accessors of `object` (see AccessorTweenEvaluator); state and
    // evaluator share one allocation. Defined in AccessorTween.h.
    template <class T, class Obj>
    static Tween ToAccessor(Obj& object, T (*getter)(const Obj&), void (*setter)(Obj&, const T&), const T& end,
                            float duration, TweenTarget target);
    // The same with accessors known at compile time (BoundAccessorTweenEvaluator); the engine's
    // shortcuts use it. Defined in AccessorTween.h.
    template <class T, class Obj, T (*Get)(const Obj&), void (*Set)(Obj&, const T&)>
    static Tween ToBound(Obj& object, const T& end, float duration, TweenTarget target);

    // Options. Each returns *this for chaining; calls on an empty or ended handle do nothing.
    // The ease of a tween defaults to Tweens::DefaultEase(); sequences default to Linear.
    Tween& SetEase(Ease ease);
    // The curve maps the position in [0, 1] to the eased position (evaluated at 0..1).
    Tween& SetEase(AnimationCurve curve);
    // Seconds before the start (negative counts as 0). Changing it after the start does nothing.
    Tween& SetDelay(float seconds);
    // The duration given at creation becomes a speed (units per second); the duration is then
    // distance / speed, computed at the start. Ignored for sequences and inside sequences.
    Tween& SetSpeedBased(bool speedBased = true);
    Tween& SetUpdate(TweenUpdate mode);
    // count 1 (or 0) plays once; -1 loops for ever. Infinite loops inside a sequence play once.
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // A tween whose target is destroyed is killed without callbacks.
    Tween& SetTarget(TweenTarget target);
    Tween& OnStart(Callback fn);
    Tween& OnUpdate(Callback fn);
    // At the end of each loop but the last (and of the last, before OnComplete).
    Tween& OnStepComplete(Callback fn);
    Tween& OnComplete(Callback fn);
    // When the tween ends (after OnComplete), except by a dead target, an exception, or the end
    // of the sequence that drives it.
    Tween& OnKill(Callback fn);

    // Control.
    // complete: jump to the end value and run OnComplete first. Ends the tween either way.
    void Kill(bool complete = false);
    // Jumps to the end value (of the last loop; the forward end for infinite loops), runs
    // OnComplete and ends the tween.
    void Complete();
    void Pause();
    void Play();

    // State.
    bool IsActive() const;    // made and not yet ended
    bool IsPlaying() const;   // active and not paused
    bool IsComplete() const;  // reached its end (stays true after it ended)
    bool IsSequence() const;
    // Seconds played after the delay, over all loops.
    float Elapsed() const;
    // One loop's duration (for a speed-based tween, known once it started).
    float Duration() const;
    int CompletedLoops() const;
    TweenCompletion WaitForCompletion() const { return TweenCompletion{state_}; }

    bool valid() const { return state_ != nullptr; }
    explicit operator bool() const { return IsActive(); }
    friend bool operator==(const Tween& a, const Tween& b) { return a.state_ == b.state_; }

protected:
    explicit Tween(std::shared_ptr<detail::TweenState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::TweenState> state_;
    friend class Sequence;
    friend class Tweens;
};

}  // namespace Engine
