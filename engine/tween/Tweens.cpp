#include "engine/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/FrameHooks.h"
#include "engine/core/MainThread.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/time/Time.h"
#include "engine/tween/TweenState.h"

namespace Engine {
namespace detail {
namespace {

// A tween within this many seconds of a loop's end has reached it.
constexpr double kEndTolerance = 1e-6;
// The pass fetches the target's liveness record of the packed record this far ahead (only that:
// fetching the evaluators and the written objects ahead as well measured slower).
constexpr std::size_t kPrefetchAhead = 16;

// The per-frame data of a running top-level value tween, packed beside the others in running
// order, so the pass reads one small record per tween and not its state. A record is live
// (`live`) only while its tween is started, playing, eased by a named ease and written through
// a direct function; it then owns the tween's `time` and `loopTime` (TweenState::hot). Anything
// else runs on the state, after which the pass packs the record again.
enum : std::uint8_t { kLaneNone, kLaneScaled, kLaneUnscaled, kLaneFixed };

struct HotTween {
    double time;
    double loopTime;
    double duration;
    double inverseDuration;
    void (*write)(TweenEvaluator&, float eased);
    void (*put)(TweenEvaluator&, const TweenWriteData&, float eased);  // null: through `write`
    TweenEvaluator* apply;
    const ObjectLife* life;  // the target's liveness record (null: no target)
    Ease ease;
    std::uint8_t lane;  // kLaneNone, or the clock that drives it
    bool backward;      // an odd loop of a yoyo
    bool hasOnUpdate;
    TweenWriteData data;  // for `put`
    bool live() const { return lane != kLaneNone; }
};

class Runner {
public:
    static Runner& Get() {
        static Runner* runner = [] {
            auto* r = new Runner();
            ProcessState::Register("Engine.Tweens", [r] { r->Reset(); });
            return r;
        }();
        return *runner;
    }

    void Install() {
        if (installed_) return;
        installed_ = true;
        frameHook_ = FrameHooks::Main().AddHook(FramePhase::Tweens, "Tweens", [] { Tweens::UpdateFrame(); });
        fixedHook_ = FrameHooks::Main().AddHook(FramePhase::FixedStep, "Tweens.Fixed", [] { Tweens::UpdateFixedStep(); });
    }
    bool Installed() const { return installed_; }

    void Reset() {
        if (installed_) {
            FrameHooks::Main().RemoveHook(frameHook_);
            FrameHooks::Main().RemoveHook(fixedHook_);
        }
        installed_ = false;
        for (std::size_t i = 0; i < running_.size(); ++i) Cool(i);
        auto running = std::move(running_);
        running_.clear();
        hot_.clear();
        ++depth_;
        for (auto& s : running) EndSilently(*s);
        --depth_;
        inPass_ = false;
        dirty_ = false;
        compactDue_ = false;
        removals_ = 0;
        defaultEase_ = Ease::OutQuad;
        running.clear();
        Flush();
    }

    const std::vector<std::shared_ptr<TweenState>>& running() const { return running_; }
    void Add(std::shared_ptr<TweenState> s) {
        running_.push_back(std::move(s));
        hot_.push_back(HotTween{});
    }

    // Writes the record's time back to its state and ends the record's claim.
    void Cool(TweenState& s) {
        if (s.hot < 0) return;
        Cool(static_cast<std::size_t>(s.hot));
    }
    void Cool(std::size_t i) {
        HotTween& h = hot_[i];
        if (!h.live()) return;
        TweenState& s = *running_[i];
        s.time = h.time;
        s.loopTime = h.loopTime;
        s.hot = -1;
        h.lane = kLaneNone;
    }
    Ease defaultEase() const { return defaultEase_; }
    void SetDefaultEase(Ease e) { defaultEase_ = e; }
    void MarkDirty() {
        dirty_ = true;
        ++removals_;
    }

    // The index by target (the lists on the targets' liveness records) holds every active tween
    // (top level or inside a sequence) that has one.
    void Index(TweenState& s) {
        s.serial = nextSerial_++;
        s.LinkToTarget();
    }
    void Unindex(TweenState& s) { s.UnlinkFromTarget(); }
    void Retarget(TweenState& s, TweenTarget target) {
        Cool(s);
        Unindex(s);
        s.target = std::move(target);
        s.LinkToTarget();
    }
    bool HasTarget(const ObjectLife* key) const { return key->tweens != nullptr; }
    // The running top-level tweens that have `key` as their target or drive a tween that has
    // it, in creation order.
    std::vector<std::shared_ptr<TweenState>> TopLevelFor(const ObjectLife* key) const {
        std::vector<std::shared_ptr<TweenState>> out;
        for (TweenState* s = key->tweens; s; s = s->nextOfTarget) {
            TweenState* top = s;
            while (top->parent) top = top->parent;
            if (auto owned = top->self.lock()) out.push_back(std::move(owned));
        }
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->serial < b->serial; });
        out.erase(std::unique(out.begin(), out.end()), out.end());
        return out;
    }

    void Enter() { ++depth_; }
    void Leave() {
        if (--depth_ == 0) Flush();
    }

    // One pass over the running tweens of frame phase 11 (fixed false) or of a fixed step, in
    // running order. A tight loop over the packed records advances and writes the tweens that
    // stay inside their loop and have no OnUpdate; anything else stops it and runs one by one:
    // from the packed record while inside a loop, from the state otherwise. A write may run
    // tween code (a getter/setter tween's setter): the loop then walks on from the records as
    // they are after it.
    void Pass(bool fixed) {
        if (inPass_) return;  // a callback asked for a pass during one
        inPass_ = true;
        const Time::State& t = Time::Mutable();
        const std::int64_t frame = t.frameCount;
        const double fixedTime = t.fixedTime;
        const double delta[4] = {0.0, fixed ? 0.0 : t.scaledDelta, fixed ? 0.0 : t.unscaledDelta,
                                 fixed ? t.fixedDelta : 0.0};
        const bool lanes[4] = {false, !fixed, !fixed, fixed};
        std::size_t i = 0;
        while (i < running_.size()) {
            // Held records (time scale 0) and records of the other clock are passed over.
            HotTween* const hot = hot_.data();
            const std::size_t count = hot_.size();
            for (; i < count; ++i) {
                HotTween& h = hot[i];
                if (!h.live()) break;
                if (!lanes[h.lane]) continue;
                // Inline: a function of prefetches alone counts as free of effects, and the
                // optimiser drops its calls.
                if (i + kPrefetchAhead < count) {
                    __builtin_prefetch(hot[i + kPrefetchAhead].life);
                    __builtin_prefetch(hot[i + kPrefetchAhead].data.objectLife);
                }
                if (h.life && !h.life->alive.load(std::memory_order_acquire)) break;
                const double dt = delta[h.lane];
                if (dt <= 0.0) continue;
                const double local = h.loopTime + dt;
                if (!(local + kEndTolerance < h.duration) || h.hasOnUpdate) break;
                if (!Write(i, Step(h, dt, local)) || hot_.data() != hot || hot_.size() != count) {
                    ++i;  // ended, or tween code ran: walk on with the records as they are now
                    break;
                }
            }
            if (i >= running_.size()) break;
            RunOne(i, fixed, frame, fixedTime, delta);
            ++i;
        }
        inPass_ = false;
        compactDue_ = true;
    }

    // Advances a live record by dt to `local` (= its loopTime + dt, inside its loop) and returns
    // its eased position.
    static float Step(HotTween& h, double dt, double local) {
        h.time += dt;
        h.loopTime = local;
        double f = local > 0 ? local * h.inverseDuration : 0.0;
        if (h.backward) f = 1.0 - f;
        return EvaluateEase(h.ease, static_cast<float>(f));
    }

    // Writes live record i at eased position e; an exception ends the tween (false).
    bool Write(std::size_t i, float e) {
        const HotTween& h = hot_[i];
        try {  // the per-frame path: kept as a plain try block
            if (h.put) h.put(*h.apply, h.data, e);
            else h.write(*h.apply, e);
            return true;
        } catch (...) {
            Log::Exception(std::current_exception());
            Cool(i);
            EndSilently(*running_[i]);
            return false;
        }
    }

    // Slot i of the pass when the tight loop cannot take it (see Pass).
    void RunOne(std::size_t i, bool fixed, std::int64_t frame, double fixedTime, const double (&delta)[4]) {
        HotTween& h = hot_[i];
        if (h.live()) {
            if ((h.lane == kLaneFixed) != fixed) return;
            if (h.life && !h.life->alive.load(std::memory_order_acquire)) {
                Cool(i);
                EndSilently(*running_[i]);
                return;
            }
            const double dt = delta[h.lane];
            if (dt <= 0.0) return;  // held (time scale 0): keeps its last value, stays quiet
            const double local = h.loopTime + dt;
            if (local + kEndTolerance < h.duration) [[likely]] {
                // A tween with OnUpdate: written, then the callback.
                if (!Write(i, Step(h, dt, local))) return;
                if (hot_[i].hasOnUpdate) {  // `h` may have moved with the records
                    // The callback sees the state as it stands; what it changes cools the record.
                    TweenState& s = *running_[i];
                    Cool(i);
                    Fire(s, &TweenCallbacks::onUpdate);
                    Pack(i, frame, fixedTime);
                }
                return;
            }
            if (!h.hasOnUpdate && Wrap(i, dt)) return;
            Cool(i);
            TweenState& s = *running_[i];
            GotoTime(s, s.time + dt);
            Pack(i, frame, fixedTime);
            return;
        }
        TweenState* s = running_[i].get();
        if (!s->active || s->parent) return;
        if ((s->mode == TweenUpdate::Fixed) != fixed) return;
        if (!s->target.alive()) {
            EndSilently(*s);
            return;
        }
        if (s->paused) return;
        double dt;
        if (fixed) dt = s->bornFixedTime == fixedTime ? 0.0 : delta[kLaneFixed];
        else if (s->bornFrame == frame) dt = 0.0;
        else dt = s->mode == TweenUpdate::Unscaled ? delta[kLaneUnscaled] : delta[kLaneScaled];
        // A tween that is held (time scale 0) keeps its last value and stays quiet.
        if (dt <= 0.0 && s->touched) return;
        Advance(*s, dt);
        Pack(i, frame, fixedTime);
    }

    // GotoTime(s, time + dt) for live record i whose loop ends and a later one begins, without
    // leaving the record: the same arithmetic, no callbacks to fire (no OnUpdate, no
    // OnStepComplete). False, with nothing changed, when the general path must run (the last
    // loop ends, or a callback waits).
    bool Wrap(std::size_t i, double dt) {
        HotTween& h = hot_[i];
        TweenState& s = *running_[i];
        if (s.callbacks && s.callbacks->onStepComplete) return false;
        const int loops = LoopsOf(s);
        const double dur = s.duration;
        double t = h.time + dt;
        if (t < 0) t = 0;
        double played = std::max(0.0, t - s.delay);
        if (loops > 0) played = std::min(played, dur * loops);
        int idx = s.completedLoops;
        while (!(played + kEndTolerance < dur * (idx + 1))) {
            if (loops > 0 && idx + 1 >= loops) return false;
            ++idx;
        }
        s.completedLoops = idx;
        h.time = s.delay + played;
        h.loopTime = played - dur * idx;
        const bool backward = s.loopType == LoopType::Yoyo && (idx & 1);
        h.backward = backward;
        double f = std::clamp(h.loopTime / dur, 0.0, 1.0);
        if (backward) f = 1.0 - f;
        Write(i, EvaluateEase(h.ease, static_cast<float>(f)));
        return true;
    }

    // Packs slot i's per-frame data into its record when the fast path can drive it: a started,
    // playing top-level value tween with a named ease, past the pass that started its clock.
    void Pack(std::size_t i, std::int64_t frame, double fixedTime) {
        if (i >= running_.size()) return;
        TweenState& s = *running_[i];
        HotTween& h = hot_[i];
        if (h.live()) return;
        if (!s.active || s.parent || !s.started || !s.touched || s.paused || s.isSequence || s.ending ||
            s.completing || !s.apply || !s.write || s.curvePtr)
            return;
        if (s.mode == TweenUpdate::Fixed ? s.bornFixedTime == fixedTime : s.bornFrame == frame) return;
        h.time = s.time;
        h.loopTime = s.loopTime;
        h.duration = s.duration;
        h.inverseDuration = s.inverseDuration;
        h.write = s.write;
        h.apply = s.apply;
        h.life = s.target.key();
        h.put = s.fill ? s.put : nullptr;
        if (h.put) s.fill(*s.apply, h.data, h.life);
        h.ease = s.ease;
        h.backward = s.loopType == LoopType::Yoyo && (s.completedLoops & 1);
        h.hasOnUpdate = s.hasOnUpdate;
        h.lane = s.mode == TweenUpdate::Fixed ? kLaneFixed : s.mode == TweenUpdate::Unscaled ? kLaneUnscaled : kLaneScaled;
        s.hot = static_cast<std::int32_t>(i);
    }

    // GotoTime(s, s.time + dt), with the common case inline: a started value tween that stays
    // inside its current loop.
    void Advance(TweenState& s, double dt) {
        if (s.started && s.apply) {
            const double local = s.loopTime + dt;
            if (local + kEndTolerance < s.duration) [[likely]] {
                s.time += dt;
                s.loopTime = local;
                double f = local > 0 ? local * s.inverseDuration : 0.0;
                if (s.loopType == LoopType::Yoyo && (s.completedLoops & 1)) f = 1.0 - f;
                const float linear = static_cast<float>(f);
                const bool applied = Log::Guard([&] {
                    if (s.write) s.write(*s.apply, s.EaseAt(linear));
                    else s.apply->Apply(s.EaseAt(linear), linear);
                });
                if (!applied) [[unlikely]] {
                    EndSilently(s);
                    return;
                }
                if (s.hasOnUpdate) Fire(s, &TweenCallbacks::onUpdate);
                return;
            }
        }
        GotoTime(s, s.time + dt);
    }

    // Ends a tween without callbacks: a dead target, an exception, the end of its sequence.
    void EndSilently(TweenState& s) {
        Cool(s);
        if (!s.active) return;
        s.active = false;
        s.ending = true;
        Unindex(s);
        ++removals_;
        for (std::size_t i = 0; i < s.entries.size(); ++i) {
            if (s.entries[i].tween) EndSilently(*s.entries[i].tween);
        }
        released_.push_back(s.self.lock());
        dirty_ = true;
    }

    // Ends a tween with its callbacks (OnComplete when complete, then OnKill).
    void EndTween(TweenState& s, bool complete) {
        if (!s.active || s.ending) return;
        s.ending = true;
        if (complete) {
            s.completed = true;
            if (!Fire(s, &TweenCallbacks::onComplete)) return;
        }
        if (!Fire(s, &TweenCallbacks::onKill)) return;
        EndSilently(s);
    }

    void Kill(TweenState& s, bool complete) {
        Cool(s);
        if (!s.active) return;
        if (!s.target.alive()) {
            EndSilently(s);
            return;
        }
        if (!complete) {
            EndTween(s, false);
            return;
        }
        if (s.completing || s.ending) return;
        s.completing = true;
        if (!s.completed) {
            if (s.loops < 0) s.loops = s.completedLoops + 1;
            if (!GotoTime(s, std::numeric_limits<double>::infinity())) return;
        }
        // Inside a sequence the tween is still active after reaching its end.
        EndTween(s, false);
    }

    // Moves a tween forward to `t` seconds after the start of its delay, with its callbacks.
    // Returns false once the tween has ended.
    bool GotoTime(TweenState& s, double t) {
        Cool(s);
        s.touched = true;
        if (t < 0) t = 0;
        if (!s.started) {
            if (t + kEndTolerance < s.delay) {
                s.time = t;
                return true;
            }
            if (!Start(s)) return false;
        }
        const int loops = LoopsOf(s);
        const double dur = s.duration;
        double played = std::max(0.0, t - s.delay);
        if (loops > 0) played = std::min(played, dur * loops);
        s.time = s.delay + played;
        for (;;) {
            const int idx = s.completedLoops;
            const double loopEnd = dur * (idx + 1);
            if (played + kEndTolerance < loopEnd) {
                s.loopTime = played - dur * idx;
                if (!Render(s, s.loopTime / dur, idx)) return false;
                return Fire(s, &TweenCallbacks::onUpdate);
            }
            if (loops > 0 && idx + 1 >= loops) {
                if (!Render(s, 1.0, idx)) return false;
                s.completedLoops = loops;
                s.time = s.delay + dur * loops;
                if (!Fire(s, &TweenCallbacks::onUpdate)) return false;
                if (!Fire(s, &TweenCallbacks::onStepComplete)) return false;
                if (s.parent) {
                    s.completed = true;
                    return Fire(s, &TweenCallbacks::onComplete);
                }
                EndTween(s, true);
                return false;
            }
            // An inner loop ends; a sequence finishes it before the next one begins.
            if (s.isSequence && !Render(s, 1.0, idx)) return false;
            s.completedLoops = idx + 1;
            if (!Fire(s, &TweenCallbacks::onStepComplete)) return false;
            // Callbacks fire again in the next loop that plays forward.
            if (s.isSequence && (s.loopType == LoopType::Restart || (idx & 1))) {
                for (auto& e : s.entries) e.fired = false;
                if (s.loopType == LoopType::Restart) {
                    RenderTimeline(s, 0.0);
                    if (!s.active) return false;
                }
            }
        }
    }

private:
    static int LoopsOf(const TweenState& s) {
        if (s.duration <= 0 || s.loops == 0) return 1;
        return s.loops;
    }

    bool Start(TweenState& s) {
        s.started = true;
        if (s.apply) {
            if (!Log::Guard([&] { s.apply->Begin(); })) {
                EndSilently(s);
                return false;
            }
            if (s.speedBased && !s.parent) {
                const float length = s.apply->Length();
                s.SetDuration(s.given > 0 ? static_cast<double>(length) / s.given : 0.0);
            }
        }
        return Fire(s, &TweenCallbacks::onStart);
    }

    // Runs a callback slot. The function is moved out while it runs, so the callback may
    // replace it or end the tween; it goes back unless replaced. Returns s.active.
    bool Fire(TweenState& s, std::function<void()> TweenCallbacks::*slot) {
        if (!s.callbacks) return s.active;
        std::function<void()>& ref = (*s.callbacks).*slot;
        if (!ref) return s.active;
        std::function<void()> fn = std::move(ref);
        ref = nullptr;
        if (!Log::Guard(fn)) EndSilently(s);
        if (!((*s.callbacks).*slot)) (*s.callbacks).*slot = std::move(fn);
        else released_callbacks_.push_back(std::move(fn));
        return s.active;
    }

    // Writes the tween at position f in [0, 1] of loop idx. Returns false once it has ended.
    bool Render(TweenState& s, double f, int idx) {
        f = std::clamp(f, 0.0, 1.0);
        if (s.loopType == LoopType::Yoyo && (idx & 1)) f = 1.0 - f;
        const float linear = static_cast<float>(f);
        const float eased = s.EaseAt(linear);
        if (s.isSequence) {
            RenderTimeline(s, std::clamp(static_cast<double>(eased), 0.0, 1.0) * s.duration);
            return s.active;
        }
        if (Log::Guard([&] { s.apply->Apply(eased, linear); })) return true;
        EndSilently(s);
        return false;
    }

    // Moves a sequence's timeline to p. Forward: entries in timeline order, tweens driven with
    // their callbacks, callbacks fired once per loop. Back: started tweens rewound in reverse
    // order without callbacks.
    void RenderTimeline(TweenState& seq, double p) {
        const bool forward = p >= seq.lastPosition;
        seq.lastPosition = p;
        if (forward) {
            for (std::size_t i = 0; i < seq.entries.size(); ++i) {
                if (seq.entries[i].start > p + kEndTolerance) break;
                if (!seq.entries[i].tween) {
                    if (seq.entries[i].fired) continue;
                    seq.entries[i].fired = true;
                    if (!Log::Guard([&] {
                            if (seq.entries[i].callback) seq.entries[i].callback();
                        }))
                        EndSilently(seq);
                    if (!seq.active) return;
                    continue;
                }
                std::shared_ptr<TweenState> child = seq.entries[i].tween;
                if (!child->active || child->completed) continue;
                if (!child->target.alive()) {
                    EndSilently(*child);
                    continue;
                }
                const double local = std::clamp(p - seq.entries[i].start, 0.0, seq.entries[i].span);
                GotoTime(*child, local);
                if (!seq.active) return;
            }
            return;
        }
        for (std::size_t i = seq.entries.size(); i-- > 0;) {
            if (!seq.entries[i].tween) continue;
            std::shared_ptr<TweenState> child = seq.entries[i].tween;
            if (!child->active || !child->touched) continue;
            if (!child->target.alive()) {
                EndSilently(*child);
                continue;
            }
            const double local = std::clamp(p - seq.entries[i].start, 0.0, seq.entries[i].span);
            if (local < child->time) Rewind(*child, local);
            if (!seq.active) return;
        }
    }

    // Puts a tween of a sequence back to `local` without callbacks.
    void Rewind(TweenState& s, double local) {
        s.time = local;
        if (!s.started) return;
        const int loops = LoopsOf(s);
        const double dur = s.duration;
        if (dur <= 0) {
            if (local + kEndTolerance >= s.delay) return;
            s.completed = false;
            s.completedLoops = 0;
            Render(s, 0.0, 0);
            return;
        }
        const double played = std::max(0.0, local - s.delay);
        int idx = static_cast<int>(std::floor(played / dur));
        if (loops > 0 && idx >= loops) idx = loops - 1;
        s.completed = false;
        s.completedLoops = idx;
        if (s.isSequence) {
            for (auto& e : s.entries) e.fired = false;
        }
        s.loopTime = played - dur * idx;
        Render(s, s.loopTime / dur, idx);
    }

    void Flush() {
        ++depth_;
        // Ended entries leave the running list at the end of a pass, or once they are half of it:
        // a run of kills between frames costs one compaction, not one per kill.
        if (dirty_ && !inPass_ && (compactDue_ || removals_ * 2 >= running_.size())) {
            dirty_ = false;
            compactDue_ = false;
            removals_ = 0;
            // Records move with their tweens (a live record's tween is active and top level).
            std::size_t kept = 0;
            for (std::size_t i = 0; i < running_.size(); ++i) {
                if (!hot_[i].live() && (!running_[i]->active || running_[i]->parent)) continue;
                if (kept != i) {
                    running_[kept] = std::move(running_[i]);
                    hot_[kept] = hot_[i];
                    if (hot_[kept].live()) running_[kept]->hot = static_cast<std::int32_t>(kept);
                }
                ++kept;
            }
            running_.resize(kept);
            hot_.resize(kept);
        }
        // Releasing may run destructors of captured objects, which may use tweens again.
        while (!released_.empty() || !released_callbacks_.empty()) {
            auto released = std::move(released_);
            released_.clear();
            auto callbacks = std::move(released_callbacks_);
            released_callbacks_.clear();
            for (auto& s : released) {
                if (!s) continue;
                if (s->apply) s->apply->Release();
                s->apply = nullptr;
                s->write = nullptr;
                s->evaluator.reset();
                s->curvePtr = nullptr;
                s->curve.reset();
                s->callbacks.reset();
                s->hasOnUpdate = false;
                for (auto& e : s->entries) e.callback = nullptr;
                s->entries.clear();
            }
            released.clear();
            callbacks.clear();
        }
        --depth_;
    }

    std::vector<std::shared_ptr<TweenState>> running_;
    std::vector<HotTween> hot_;  // one record per entry of running_
    std::vector<std::shared_ptr<TweenState>> released_;
    std::vector<std::function<void()>> released_callbacks_;
    std::uint64_t nextSerial_ = 0;
    std::size_t removals_ = 0;  // entries marked for removal since the last compaction
    bool compactDue_ = false;   // a pass ran since the last compaction
    int depth_ = 0;
    bool inPass_ = false;
    bool dirty_ = false;
    bool installed_ = false;
    Ease defaultEase_ = Ease::OutQuad;
    FrameHooks::HookId frameHook_ = 0;
    FrameHooks::HookId fixedHook_ = 0;
};

Runner& R() { return Runner::Get(); }

std::size_t KillMatching(TweenState& seq, const ObjectLife* key, bool complete) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < seq.entries.size() && seq.active; ++i) {
        std::shared_ptr<TweenState> child = seq.entries[i].tween;
        if (!child || !child->active) continue;
        if (child->target.key() == key) {
            R().Kill(*child, complete);
            ++count;
        } else if (child->isSequence) {
            count += KillMatching(*child, key, complete);
        }
    }
    return count;
}

}  // namespace

TweenCallScope::TweenCallScope(const char* call) {
    MainThread::Require(call);
    R().Enter();
}
TweenCallScope::~TweenCallScope() { R().Leave(); }

std::shared_ptr<TweenState> RegisterTweenState(std::shared_ptr<TweenState> s, float duration, TweenTarget target,
                                               bool sequence) {
    TweenCallScope scope("Tween::Create");
    s->self = s;
    s->isSequence = sequence;
    s->given = duration;
    s->SetDuration(sequence ? 0.0 : std::max(0.0, static_cast<double>(duration)));
    s->ease = sequence ? Ease::Linear : R().defaultEase();
    s->target = std::move(target);
    const Time::State& t = Time::Mutable();
    s->bornFrame = t.frameCount;
    s->bornFixedTime = t.fixedTime;
    R().Index(*s);
    R().Add(s);
    return s;
}

void KillTween(TweenState& s, bool complete) {
    TweenCallScope scope("Tween::Kill");
    R().Kill(s, complete);
}

void MarkRunningDirty() { R().MarkDirty(); }

void CoolTweenState(TweenState& s) { R().Cool(s); }

void RetargetTweenState(TweenState& s, TweenTarget target) {
    if (s.active) R().Retarget(s, std::move(target));
}

}  // namespace detail

void Tweens::Install() { detail::R().Install(); }
bool Tweens::Installed() { return detail::R().Installed(); }

namespace {
// Calls fn on every running top-level tween (tweens made by fn are not visited) and sums what it
// returns.
template <class F>
std::size_t ForEachTopLevel(const char* call, F fn) {
    detail::TweenCallScope scope(call);
    auto& running = detail::R().running();
    const std::size_t n = running.size();
    std::size_t count = 0;
    for (std::size_t i = 0; i < n && i < running.size(); ++i) {
        std::shared_ptr<detail::TweenState> s = running[i];
        if (s->active && !s->parent) count += fn(*s);
    }
    return count;
}
}  // namespace

std::size_t Tweens::KillAll(bool complete) {
    return ForEachTopLevel("Tweens::KillAll", [complete](detail::TweenState& s) -> std::size_t {
        detail::R().Kill(s, complete);
        return 1;
    });
}

std::size_t Tweens::Kill(const TweenTarget& target, bool complete) {
    if (!target.assigned()) return 0;
    detail::TweenCallScope scope("Tweens::Kill");
    const ObjectLife* key = target.key();
    std::size_t count = 0;
    // Only the top-level tweens that hold the target, in creation order (as a walk of the whole
    // running list would meet them); tweens made by their callbacks are not visited.
    for (const auto& s : detail::R().TopLevelFor(key)) {
        if (!s->active || s->parent) continue;
        if (s->target.key() == key) {
            detail::R().Kill(*s, complete);
            ++count;
        } else if (s->isSequence) {
            count += detail::KillMatching(*s, key, complete);
        }
    }
    return count;
}

std::size_t Tweens::Count() {
    MainThread::Require("Tweens::Count");
    std::size_t count = 0;
    for (const auto& s : detail::R().running()) {
        if (s->active && !s->parent) ++count;
    }
    return count;
}

bool Tweens::IsTweening(const TweenTarget& target) {
    MainThread::Require("Tweens::IsTweening");
    return target.assigned() && detail::R().HasTarget(target.key());
}

void Tweens::SetDefaultEase(Ease ease) { detail::R().SetDefaultEase(ease); }
Ease Tweens::DefaultEase() { return detail::R().defaultEase(); }

void Tweens::UpdateFrame() {
    detail::TweenCallScope scope("Tweens::UpdateFrame");
    detail::R().Pass(false);
}

void Tweens::UpdateFixedStep() {
    detail::TweenCallScope scope("Tweens::UpdateFixedStep");
    detail::R().Pass(true);
}

}  // namespace Engine
