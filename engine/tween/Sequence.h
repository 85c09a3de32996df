#pragma once
// A sequence: a tween that drives other tweens and callbacks on its own timeline.
//
//   Sequence s = Sequence::Create();
//   s.Append(fadeIn).Join(move).AppendInterval(1.0f).Append(fadeOut).AppendCallback(reset);
//   s.SetUpdate(TweenUpdate::Unscaled);
//
// A sequence is itself a Tween (loops, ease over its whole timeline, update mode, pause, kill,
// callbacks, WaitForCompletion). A tween added to a sequence leaves the running tweens and is
// driven by the sequence only: its own update mode and pause no longer matter, its delay and
// loops make up its span on the timeline (infinite loops count as one, speed-based is ignored),
// and it reads its start value when the timeline first reaches it. Entries are visited in
// timeline order (start time, then insertion order), so a big step still runs them in order.
// Callbacks fire once per loop when the timeline passes their time going forward. Going back
// (a yoyo loop, a restart) rewinds the started tweens to their position without callbacks.
// Killing a tween inside a sequence (by handle or by target) stops the sequence driving it; the
// timeline keeps its length. When the sequence ends, the tweens it drives end with it, silently. The sequence's contents are fixed once it has started: later
// additions are refused with a warning, as are tweens that already run in a sequence, have
// already started or are the sequence itself.
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public Tween {
public:
    // An empty handle.
    Sequence() = default;
    // A new, empty sequence, playing (an empty sequence completes at its first update).
    static Sequence Create();

    // At the end of the timeline.
    Sequence& Append(Tween tween);
    // At the start time of the entry added last (0 when there is none).
    Sequence& Join(Tween tween);
    // At `time` seconds; the timeline grows to cover it.
    Sequence& Insert(float time, Tween tween);
    // At 0, moving every entry later by the tween's span.
    Sequence& Prepend(Tween tween);
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(Callback fn);
    Sequence& InsertCallback(float time, Callback fn);

    // Length of the timeline (one loop).
    float TimelineDuration() const;

private:
    explicit Sequence(std::shared_ptr<detail::TweenState> state) : Tween(std::move(state)) {}
};

}  // namespace Engine
