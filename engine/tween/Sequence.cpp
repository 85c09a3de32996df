/*
 * Builds a timeline of child tweens and callbacks on a TweenState. The adding methods first ask
 * Open and, for a tween, CanJoin; Adopt then ties the child to the sequence and returns its span,
 * and the entry goes into a list sorted by start time. A refused call leaves the sequence as it
 * was and still returns it, so call chains go on. lastAddedStart remembers where Join places its
 * tween.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenState.h"

namespace Engine {
namespace {

using detail::SequenceEntry;
using detail::TweenState;

// True when entries may still be added to the sequence.
bool Open(TweenState* seq) {
    // An empty or ended sequence is skipped without a warning.
    if (!seq || !seq->active) return false;
    if (seq->touched || seq->parent) {
        Log::Warning("Tween: a sequence cannot change once it has started or joined another sequence.");
        return false;
    }
    return true;
}

// True when `tween` may join `seq`.
bool CanJoin(TweenState& seq, const std::shared_ptr<TweenState>& tween) {
    if (!tween || !tween->active) {
        Log::Warning("Tween: an empty or ended tween cannot join a sequence.");
        return false;
    }
    if (tween->parent) {
        Log::Warning("Tween: the tween already runs in a sequence.");
        return false;
    }
    if (tween->touched) {
        Log::Warning("Tween: a tween that has started cannot join a sequence.");
        return false;
    }
    // Follows the parent links upward from seq, so a tween that is seq itself or encloses it is
    // refused; either would form a cycle.
    for (const TweenState* s = &seq; s; s = s->parent) {
        if (s == tween.get()) {
            Log::Warning("Tween: a sequence cannot contain itself.");
            return false;
        }
    }
    return true;
}

// Takes the tween out of the running tweens and returns its span on the timeline.
double Adopt(TweenState& seq, TweenState& tween) {
    // With a parent set, CanJoin refuses this tween for a second sequence, and Open refuses
    // changes to it if it is a sequence itself.
    tween.parent = &seq;
    tween.paused = false;
    tween.speedBased = false;
    // An endless tween would have no finite span on the timeline, so it plays once.
    if (tween.loops < 0) tween.loops = 1;
    detail::MarkRunningDirty();
    const int loops = tween.duration <= 0 ? 1 : tween.loops;
    // A delay of 0.5, a duration of 2 and 3 loops give a span of 6.5; the delay counts once, not
    // per loop.
    return tween.delay + tween.duration * loops;
}

// Inserts in timeline order, after the entries that start at the same time or earlier.
void Place(TweenState& seq, SequenceEntry entry) {
    // With starts 0, 1, 1, 2, a new entry at 1 goes to index 3.
    auto at = std::upper_bound(seq.entries.begin(), seq.entries.end(), entry.start,
                               [](double t, const SequenceEntry& e) { return t < e.start; });
    // The duration only grows here: an entry that ends inside the timeline leaves it unchanged.
    seq.SetDuration(std::max(seq.duration, entry.start + entry.span));
    seq.entries.insert(at, std::move(entry));
}

void Shift(TweenState& seq, double by) {
    // Moving all entries by the same amount keeps the list sorted, so no new sort is needed.
    for (auto& e : seq.entries) e.start += by;
    seq.lastAddedStart += by;
    seq.SetDuration(seq.duration + by);
}

}  // namespace

Sequence Sequence::Create() {
    return Sequence(detail::RegisterTweenState(std::make_shared<TweenState>(), 0.0f, {}, true));
}

Sequence& Sequence::Append(Tween tween) {
    TweenState* seq = state_.get();
    if (!Open(seq) || !CanJoin(*seq, tween.state_)) return *this;
    SequenceEntry e;
    // The current end counts trailing intervals and longer joined tweens, not just the last
    // appended tween.
    e.start = seq->duration;
    e.span = Adopt(*seq, *tween.state_);
    e.tween = tween.state_;
    seq->lastAddedStart = e.start;
    Place(*seq, std::move(e));
    return *this;
}

Sequence& Sequence::Join(Tween tween) {
    TweenState* seq = state_.get();
    if (!Open(seq) || !CanJoin(*seq, tween.state_)) return *this;
    SequenceEntry e;
    // After a 2 s tween appended at 3, a joined 5 s tween also starts at 3 and the duration
    // becomes 8.
    e.start = seq->lastAddedStart;
    e.span = Adopt(*seq, *tween.state_);
    e.tween = tween.state_;
    Place(*seq, std::move(e));
    return *this;
}

Sequence& Sequence::Insert(float time, Tween tween) {
    TweenState* seq = state_.get();
    if (!Open(seq) || !CanJoin(*seq, tween.state_)) return *this;
    SequenceEntry e;
    // Negative and NaN times become 0.
    e.start = time > 0 ? time : 0.0;
    e.span = Adopt(*seq, *tween.state_);
    e.tween = tween.state_;
    seq->lastAddedStart = e.start;
    Place(*seq, std::move(e));
    return *this;
}

Sequence& Sequence::Prepend(Tween tween) {
    TweenState* seq = state_.get();
    if (!Open(seq) || !CanJoin(*seq, tween.state_)) return *this;
    SequenceEntry e;
    e.start = 0;
    e.span = Adopt(*seq, *tween.state_);
    e.tween = tween.state_;
    // Makes room at the front before the entry is added, so the new entry itself keeps its start
    // of 0.
    Shift(*seq, e.span);
    // Replaces the value Shift has just moved, so that a following Join lines up with the
    // prepended tween.
    seq->lastAddedStart = 0;
    // Goes straight to the front because Place would put it behind other entries at 0 when its
    // span is 0. Shift has already extended the duration.
    seq->entries.insert(seq->entries.begin(), std::move(e));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    TweenState* seq = state_.get();
    if (!Open(seq)) return *this;
    // An interval is only extra duration, with no entry of its own; the next Append starts after
    // it.
    if (seconds > 0) seq->SetDuration(seq->duration + seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    TweenState* seq = state_.get();
    if (!Open(seq)) return *this;
    if (seconds > 0) Shift(*seq, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
    TweenState* seq = state_.get();
    if (!Open(seq)) return *this;
    SequenceEntry e;
    e.start = seq->duration;
    e.callback = std::move(fn);
    // lastAddedStart stays as it was, so a Join after the callback still lines up with the tween
    // added before it.
    Place(*seq, std::move(e));
    return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback fn) {
    TweenState* seq = state_.get();
    if (!Open(seq)) return *this;
    SequenceEntry e;
    e.start = time > 0 ? time : 0.0;
    e.callback = std::move(fn);
    Place(*seq, std::move(e));
    return *this;
}

float Sequence::TimelineDuration() const { return state_ ? static_cast<float>(state_->duration) : 0.0f; }

}  // namespace Engine
