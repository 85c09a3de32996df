/*
 * Drives tweens through simulated frames and compares values, callback order and end frames with
 * numbers worked out by hand. The checks rest on 60 frames making one second and on fixed steps of
 * 0.02 s. Most tests create tweens between frames, so the next frame already advances them; a
 * tween made during a frame starts advancing in the following one. Accessors often capture test
 * locals by reference, so a tween must end, or no more frames may run, before its variable goes
 * away. Callbacks report through captured counters or the shared journal.
 */
#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ProcessState.h"
#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/AccessorTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using TestSupport::Journal;

namespace {

// A component that tweens its own value. To passes the component as the target as well, so these
// tweens can be killed through the Box and end when it is destroyed; writes shows whether the
// setter still ran afterwards.
struct Box : Component {
    float value = 0;
    int writes = 0;
    Tween To(float end, float duration) {
        return Tween::To([this] { return value; },
                         [this](float v) {
                             value = v;
                             ++writes;
                         },
                         end, duration, *this);
    }
};

// A component that makes a tween in its Tick on a chosen frame.
struct Maker : Component {
    // The -1 defaults mean "not on a real frame" and "not completed yet".
    std::int64_t onFrame = -1;
    float value = 0;
    std::int64_t completedAt = -1;
    void Tick() override {
        if (Time::frameCount() != onFrame) return;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f)
            .OnComplete([this] { completedAt = Time::frameCount(); });
    }
};

// Makes a fixed-mode tween inside its third fixed step.
struct FixedMaker : Component {
    int steps = 0;
    float value = 0;
    int completedAtStep = -1;
    void FixedTick() override {
        // Steps one and two only count, the third makes the tween, and later steps return here
        // again, so exactly one tween is made.
        if (++steps != 3) return;
        Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 0.1f)
            .SetUpdate(TweenUpdate::Fixed)
            .OnComplete([this] { completedAtStep = steps; });
    }
};

// The tween handle is taken by value, so the coroutine keeps its own copy and a temporary such as
// Tween() may be passed. resumedAt is written after the wait and has to outlive the routine.
Routine AwaitTween(Tween tween, std::int64_t* resumedAt) {
    TweenCompletion done = tween.WaitForCompletion();
    co_await done;
    *resumedAt = Time::frameCount();
}

void Note(const std::string& s) { Journal().push_back(s); }

class TweenTest : public TestSupport::EngineTest {
protected:
    // Tweens do not advance until Install has run, so it comes before any test body. The component
    // pointers refer to objects of the loaded scene; a test that destroys one must not use it as a
    // live object afterwards.
    void SetUp() override {
        EngineTest::SetUp();
        Tweens::Install();
        LoadScene("S", [this](Scene& s) {
            box = &s.CreateObject("Box").AddComponent<Box>();
            other = &s.CreateObject("Other").AddComponent<Box>();
            maker = &s.CreateObject("Maker").AddComponent<Maker>();
        });
    }
    // A linear float tween on `v`.
    static Tween Linear(float& v, float end, float duration) {
        // The accessors hold a reference to v, so v must stay alive and in place for as long as
        // the tween can run.
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, end, duration).SetEase(Ease::Linear);
    }
    Box* box = nullptr;
    Box* other = nullptr;
    Maker* maker = nullptr;
};

// ---- eases, curves, values ----

TEST_F(TweenTest, EveryEaseShapesTheValueAndTheEndValueIsExact) {
    const Ease eases[] = {Ease::Linear,  Ease::InSine,   Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                          Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic,
                          Ease::InBack,  Ease::OutBack,  Ease::InOutBack};
    // Sized once and not grown afterwards, because the accessors below keep references to the
    // elements.
    std::vector<float> values(std::size(eases), 2.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        float& v = values[i];
        Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 12.0f, 1.0f).SetEase(eases[i]);
    }
    Frames(15);
    // After 15 frames a quarter of the time has passed, and each value must be the start plus the
    // range of 10 times the eased 0.25. The back eases may lie outside 2 to 12 on the way.
    for (std::size_t i = 0; i < values.size(); ++i) {
        EXPECT_FLOAT_EQ(values[i], 2.0f + 10.0f * EvaluateEase(eases[i], 0.25f)) << EnumToString(eases[i]);
    }
    Frames(45);
    // Compared exactly, not approximately: the last write must be the end value itself, not a
    // rounded interpolation.
    for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i], 12.0f) << EnumToString(eases[i]);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndACurveReplacesTheEase) {
    float plain = 0, curved = 0;
    Tween::To([&] { return plain; }, [&](float x) { plain = x; }, 10.0f, 1.0f);
    const AnimationCurve curve{{0.0f, 0.0f}, {0.5f, 2.0f}, {1.0f, 1.0f}};
    // The later SetEase wins. InQuad would give 2.5 at half time, whereas the curve's key of 2
    // gives 10 * 2 = 20.
    Tween::To([&] { return curved; }, [&](float x) { curved = x; }, 10.0f, 1.0f).SetEase(Ease::InQuad).SetEase(curve);
    Frames(30);
    // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75 of the way.
    EXPECT_FLOAT_EQ(plain, 7.5f);
    EXPECT_FLOAT_EQ(curved, 20.0f);  // curves may leave [0, 1]
    Frames(30);
    EXPECT_FLOAT_EQ(curved, 10.0f);
}

TEST_F(TweenTest, VectorAndColorTweensInterpolateEveryComponent) {
    Vector2 v2{0, 0};
    Vector3 v3{1, 1, 1};
    Vector4 v4{0, 0, 0, 0};
    Color c = Color::black;
    Tween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2{2, -4}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return v3; }, [&](Vector3 x) { v3 = x; }, Vector3{3, 5, -1}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return v4; }, [&](Vector4 x) { v4 = x; }, Vector4{4, 4, 4, 4}, 1.0f).SetEase(Ease::Linear);
    Tween::To([&] { return c; }, [&](Color x) { c = x; }, Color::white, 1.0f).SetEase(Ease::Linear);
    // At half time each component is the mean of its start and end, for example (1 + -1) / 2 = 0
    // for v3.z. Black and white share an alpha of 1, so alpha stays there.
    Frames(30);
    EXPECT_TRUE(v2 == (Vector2{1, -2}));
    EXPECT_TRUE(v3 == (Vector3{2, 3, 0}));
    EXPECT_TRUE(v4 == (Vector4{2, 2, 2, 2}));
    EXPECT_TRUE(c == (Color{0.5f, 0.5f, 0.5f, 1.0f}));
}

// ---- time ----

TEST_F(TweenTest, ATweenMadeInTickCompletesWhenItsDurationHasPassedLikeAWait) {
    // The tween is made during frame 5 and lasts 60 frames. It is still running after frame 64 and
    // completes in frame 65, not in frame 64 as it would if the creation frame counted.
    maker->onFrame = 5;
    Frames(5);
    EXPECT_EQ(maker->value, 0.0f);  // started in its creation frame, not advanced
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(59);
    EXPECT_EQ(maker->completedAt, -1);
    Frames(1);
    EXPECT_EQ(maker->completedAt, 65);
    EXPECT_EQ(maker->value, 1.0f);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    float v = 0;
    int starts = 0;
    Tween t = Linear(v, 10.0f, 1.0f).SetDelay(0.5f).OnStart([&] { ++starts; });
    Frames(10);
    v = 4.0f;  // changed during the delay: the tween starts from here
    // 10 + 19 = 29 frames leave the 30-frame delay one frame short. The next frame ends it and
    // calls OnStart, but the value has not moved yet.
    Frames(19);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(t.Elapsed(), 0.0f);
    Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_FLOAT_EQ(v, 4.0f);
    Frames(30);
    // Half of the way from 4 to 10. A start value read at creation would have given 5.
    EXPECT_FLOAT_EQ(v, 7.0f);
    Frames(29);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsNormalTweensButNotUnscaledOnes) {
    float scaled = 0, unscaled = 0;
    Linear(scaled, 1.0f, 1.0f);
    Linear(unscaled, 1.0f, 1.0f).SetUpdate(TweenUpdate::Unscaled);
    // The scale is changed after both tweens exist, so it has to be read while they run and not
    // when they are made.
    Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    EXPECT_EQ(Tweens::Count(), 1u);
    Time::SetTimeScale(2);
    Frames(15);
    // 15 frames at double speed are 0.5 s of scaled time. The 60 frames at scale 0 add nothing.
    EXPECT_FLOAT_EQ(scaled, 0.5f);
}

TEST_F(TweenTest, FixedTweensAdvanceInsideEachFixedStep) {
    float v = 0;
    std::vector<bool> inFixed;
    Linear(v, 10.0f, 1.0f).SetUpdate(TweenUpdate::Fixed).OnUpdate([&] { inFixed.push_back(Time::inFixedStep()); });
    Frames(30);  // 25 fixed steps of 0.02 s
    EXPECT_FLOAT_EQ(v, 5.0f);
    EXPECT_EQ(inFixed.size(), 25u);
    EXPECT_EQ(std::count(inFixed.begin(), inFixed.end(), false), 0);
    // With no scaled time passing there are no fixed steps either, so the tween stands still until
    // the scale is back at 1.
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(v, 5.0f);
    Time::SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, AFixedTweenMadeInAFixedStepStartsAdvancingInTheNextOne) {
    FixedMaker* fm = nullptr;
    // Loaded additively, so the scene from SetUp stays in place.
    LoadScene("F", [&fm](Scene& s) { fm = &s.CreateObject("F").AddComponent<FixedMaker>(); }, LoadMode::Additive);
    Frames(60);
    EXPECT_EQ(fm->completedAtStep, 8);  // 0.1 s = five steps after the one it was made in
    EXPECT_EQ(fm->value, 1.0f);
}

TEST_F(TweenTest, InstallIsIdempotentAndAResetDropsTweensAndHooks) {
    float v = 0;
    // SetUp has installed already. A second hook would advance the tween twice per frame and bring
    // v to 1 instead of 0.5.
    Tweens::Install();
    Tween t = Linear(v, 1.0f, 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(v, 0.5f);  // one advance per frame

    // The reset also affects the test's own time source, so the clock is set again and Time is
    // reset before more frames run.
    ProcessState::ResetForTests();
    SetEngineClock(clock);
    Time::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(Tweens::Installed());
    EXPECT_EQ(Tweens::Count(), 0u);
    float w = 0;
    // A tween may be made while nothing is installed: it waits without advancing. The later
    // Install picks it up from its beginning, so the 30 idle frames do not count.
    Linear(w, 1.0f, 1.0f);
    Frames(30);
    EXPECT_EQ(w, 0.0f);
    Tweens::Install();
    Frames(30);
    EXPECT_FLOAT_EQ(w, 0.5f);
}

// ---- loops, speed ----

struct LoopCase {
    // At 1.25 s the second loop is a quarter done: Restart stands at 2.5, while Yoyo is on its way
    // back at 10 - 2.5 = 7.5. Yoyo ends at 10 after an odd number of loops and at 0 after an even
    // one.
    int loops;
    LoopType type;
    float at75;       // value 1.25 s in
    float final;      // value at the end
    int steps;        // OnStepComplete calls
    int endFrame;
};

TEST_F(TweenTest, LoopsRestartOrPlayBack) {
    const LoopCase cases[] = {
        {3, LoopType::Restart, 2.5f, 10.0f, 3, 180},
        {3, LoopType::Yoyo, 7.5f, 10.0f, 3, 180},
        {2, LoopType::Yoyo, 7.5f, 0.0f, 2, 120},
    };
    for (const LoopCase& c : cases) {
        float v = 0;
        int steps = 0;
        std::int64_t endFrame = -1;
        Linear(v, 10.0f, 1.0f)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { endFrame = Time::frameCount(); });
        // The frame count runs on from case to case, so end frames are measured from here. The 75
        // + 120 frames that follow outlast the longest case of 180, which ends the tween before
        // its locals go away.
        const std::int64_t base = Time::frameCount();
        Frames(75);
        EXPECT_FLOAT_EQ(v, c.at75) << c.loops;
        Frames(120);
        EXPECT_EQ(v, c.final) << c.loops;
        EXPECT_EQ(steps, c.steps) << c.loops;
        EXPECT_EQ(endFrame - base, c.endFrame) << c.loops;
    }
}

TEST_F(TweenTest, InfiniteLoopsRunUntilCompletedAtTheLoopEnd) {
    float v = 0;
    Tween t = Linear(v, 10.0f, 0.5f).SetLoops(-1, LoopType::Restart);
    // A loop takes 30 frames, so 615 frames are 20 whole loops and half of the next one.
    Frames(615);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(t.CompletedLoops(), 20);
    EXPECT_FLOAT_EQ(v, 5.0f);
    // An endless tween has no last loop to jump to, so Complete moves it to the end of the current
    // loop and ends it there.
    t.Complete();
    EXPECT_EQ(v, 10.0f);
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());
}

// A tween without loop callbacks restarts its loops inside the pass's packed record; a twin
// with an OnStepComplete takes the general path. Both agree on every frame, through uneven
// frames, a step across several loops and the last loop's end.
TEST_F(TweenTest, LoopsWithoutCallbacksWrapAsTheGeneralPathDoes) {
    for (const LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        for (const int loops : {-1, 7}) {
            float fast = 0, general = 0;
            int steps = 0;
            Tween a = Tween::To([&] { return fast; }, [&](float x) { fast = x; }, 10.0f, 0.3f)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(loops, type);
            Tween b = Tween::To([&] { return general; }, [&](float x) { general = x; }, 10.0f, 0.3f)
                          .SetEase(Ease::InOutSine)
                          .SetLoops(loops, type)
                          .OnStepComplete([&] { ++steps; });
            // The frame loop stops moving the clock, so the time advanced by hand below is what
            // sets the length of a frame.
            FrameLoop::Main().SetAdvancesClock(false);
            const double deltas[] = {0.017, 0.05, 0.0333, 0.71, 0.016, 0.29, 0.301};
            for (int f = 0; f < 28; ++f) {
                clock->Advance(deltas[f % 7]);
                Frames(1);
                // Exact equality is intended: both paths have to produce the same float, not
                // merely a close one.
                ASSERT_EQ(fast, general) << static_cast<int>(type) << " " << loops << " frame " << f;
                ASSERT_EQ(a.CompletedLoops(), b.CompletedLoops()) << f;
                ASSERT_EQ(a.IsActive(), b.IsActive()) << f;
            }
            EXPECT_GT(steps, 6);
            EXPECT_EQ(a.IsActive(), loops < 0);
            FrameLoop::Main().SetAdvancesClock(true);
            // The endless pair is still running here, and its accessors refer to locals of this
            // loop body. Killing both keeps later frames from writing to variables that are gone.
            a.Kill();
            b.Kill();
        }
    }
}

TEST_F(TweenTest, SpeedBasedTweensTurnTheDistanceIntoADuration) {
    float f = 2;
    Vector3 p{0, 0, 0};
    // With SetSpeedBased the duration argument is read as units per second: a covers 10 units at 5
    // for 2 s, and b covers a length of 5, from (3, 4, 0), at 10 for 0.5 s.
    Tween a = Linear(f, 12.0f, 5.0f).SetSpeedBased();
    Tween b = Tween::To([&] { return p; }, [&](Vector3 x) { p = x; }, Vector3{3, 4, 0}, 10.0f)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear);
    // The distance depends on the start value, which is read when the tween starts, so the
    // duration is 0 until then.
    EXPECT_EQ(a.Duration(), 0.0f);  // not known before the start
    Frames(1);
    EXPECT_FLOAT_EQ(a.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(b.Duration(), 0.5f);
    Frames(29);
    EXPECT_TRUE(b.IsComplete());
    // 30 of 120 frames are done: 2 + 10 * 0.25 = 4.5.
    EXPECT_FLOAT_EQ(f, 4.5f);
    Frames(90);
    EXPECT_TRUE(a.IsComplete());
    EXPECT_EQ(f, 12.0f);
}

// ---- callbacks and ending ----

TEST_F(TweenTest, CallbacksRunInOrderAndCompletionOnlyOnce) {
    float v = 0;
    // 0.05 s is three frames, hence three updates. In the last frame the update comes first, then
    // step, complete and kill.
    Tween t = Linear(v, 1.0f, 0.05f)
                  .OnStart([] { Note("start"); })
                  .OnUpdate([] { Note("update"); })
                  .OnStepComplete([] { Note("step"); })
                  .OnComplete([] { Note("complete"); })
                  .OnKill([] { Note("kill"); });
    Frames(10);
    // The tween has already ended, so neither call may run a callback again.
    t.Complete();
    t.Kill(true);
    const std::vector<std::string> expected = {"start", "update", "update", "update", "step", "complete", "kill"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(TweenTest, KillEndsWhereItIsAndKillCompleteJumpsToTheEnd) {
    float a = 0, b = 0, c = 5;
    int aDone = 0, aKilled = 0, bDone = 0, bKilled = 0, cStarted = 0;
    Tween ta = Linear(a, 10.0f, 1.0f).OnComplete([&] { ++aDone; }).OnKill([&] { ++aKilled; });
    Tween tb = Linear(b, 10.0f, 1.0f).OnComplete([&] { ++bDone; }).OnKill([&] { ++bKilled; });
    // The 5 s delay is far longer than the 30 frames that run, so this tween has not started when
    // it is killed.
    Tween tc = Linear(c, 10.0f, 1.0f).SetDelay(5).OnStart([&] { ++cStarted; });
    Frames(30);
    ta.Kill();
    tb.Kill(true);
    tc.Kill(true);  // still in its delay: starts from the getter's value, then ends
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(aKilled, 1);
    EXPECT_EQ(b, 10.0f);
    EXPECT_EQ(bDone, 1);
    EXPECT_EQ(bKilled, 1);
    EXPECT_EQ(c, 10.0f);
    EXPECT_EQ(cStarted, 1);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(ta.IsComplete());
    EXPECT_TRUE(tb.IsComplete());
    EXPECT_EQ(Tweens::Count(), 0u);
    Frames(60);
    EXPECT_FLOAT_EQ(a, 5.0f);
    // Still one kill of a, one kill of b and one completion of b: ended tweens report nothing in
    // later frames.
    EXPECT_EQ(aKilled + bKilled + bDone, 3);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    float v = 0;
    Tween t = Linear(v, 1.0f, 1.0f);
    Frames(15);
    t.Pause();
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    Frames(30);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.Play();
    // 15 frames before the pause and 45 after it make up the full second; the 30 paused frames are
    // not counted.
    Frames(45);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, ADeadTargetKillsItsTweenSilently) {
    float v = 0, w = 0;
    int writes = 0, done = 0, killed = 0;
    Tween t = Tween::To([&] { return v; },
                        [&](float x) {
                            v = x;
                            ++writes;
                        },
                        10.0f, 1.0f, *box)
                  .OnComplete([&] { ++done; })
                  .OnKill([&] { ++killed; });
    Tween u = Linear(w, 10.0f, 1.0f).OnComplete([&] { ++done; }).OnKill([&] { ++killed; });
    std::int64_t resumed = -1;
    // The routine runs on maker, not on the box, because it has to survive the destruction of the
    // box.
    maker->StartRoutine(AwaitTween(t, &resumed));
    Frames(10);
    const int before = writes;
    Destroy(box->gameObject());
    // A target that is already destroyed may still be set through a Ref. It ends the tween in the
    // next pass just as a target that dies later does.
    u.SetTarget(Ref<Box>(box));  // dead as well
    Frames(1);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(u.IsActive());
    EXPECT_EQ(writes, before);
    // Asking an ended tween to complete must not bring back the callbacks that the silent kill
    // left out.
    u.Kill(true);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(killed, 0);
    Frames(1);
    // The pass of frame 11 finds the dead target, and the waiting routine goes on one frame later.
    EXPECT_EQ(resumed, 12);  // waits end with a silent kill too
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, AnExceptionIsLoggedAndKillsOnlyThatTween) {
    float v = 0, w = 0;
    int killed = 0;
    Tween bad = Tween::To([&] { return v; }, [](float) { throw std::runtime_error("setter broke"); }, 1.0f, 1.0f)
                    .OnKill([&] { ++killed; });
    // This one runs normally for six frames and fails only in its OnComplete, so a throw from a
    // callback is covered beside one from a setter.
    Tween badEnd = Linear(w, 1.0f, 0.1f).OnComplete([] { throw std::logic_error("done broke"); }).OnKill([&] { ++killed; });
    float x = 0;
    Tween good = Linear(x, 1.0f, 1.0f);
    Frames(10);
    EXPECT_TRUE(log->Has(LogType::Exception, "runtime_error: setter broke"));
    EXPECT_TRUE(log->Has(LogType::Exception, "logic_error: done broke"));
    EXPECT_FALSE(bad.IsActive());
    EXPECT_FALSE(badEnd.IsActive());
    // A tween ended by an exception does not run its OnKill.
    EXPECT_EQ(killed, 0);
    EXPECT_TRUE(good.IsPlaying());
    // One entry per failing tween in ten frames: a tween that threw is not tried again.
    EXPECT_EQ(log->CountOfType(LogType::Exception), 2u);
}

TEST_F(TweenTest, CallbacksMayKillMakeAndCompleteTweensDuringAnUpdate) {
    float a = 0, b = 0, c = 0, d = 0, e = 0;
    std::int64_t cDone = -1;
    int bKilled = 0, dDone = 0, updates = 0;
    // Declared before ta because ta's callback captures it; the handle is filled in below, before
    // a frame runs.
    Tween tb;
    Tween ta = Linear(a, 1.0f, 0.5f).OnUpdate([&] {
        if (Time::frameCount() == 10) tb.Kill();  // b comes later in this pass
    });
    tb = Linear(b, 1.0f, 1.0f).OnKill([&] { ++bKilled; });
    ta.OnComplete([&] {  // frame 30: c is made and started in this pass
        Linear(c, 1.0f, 1.0f).OnStart([] { Note("c start " + std::to_string(Time::frameCount())); }).OnComplete([&] {
            cDone = Time::frameCount();
        });
    });
    Tween td;
    td = Linear(d, 1.0f, 1.0f).OnUpdate([&] {
        if (Time::frameCount() == 20) td.Complete();  // completes itself from its own update
    });
    td.OnComplete([&] { ++dDone; });
    Tween te = Linear(e, 1.0f, 1.0f);
    te.OnUpdate([&] {
        ++updates;
        te.OnUpdate([&] { updates += 100; });  // replaces itself while running
    });
    Frames(9);
    // Tweens advance in creation order, so a's callback in frame 10 kills b before b's turn, and b
    // must keep the value it had after frame 9.
    const float bAt9 = b;
    Frames(1);
    EXPECT_EQ(b, bAt9);
    EXPECT_EQ(bKilled, 1);
    Frames(10);
    EXPECT_EQ(d, 1.0f);
    EXPECT_EQ(dDone, 1);
    // The first callback runs once and adds 1, and its replacement runs in the other 19 frames and
    // adds 100 each time.
    EXPECT_EQ(updates, 1 + 19 * 100);
    Frames(10);
    EXPECT_EQ(Journal(), std::vector<std::string>{"c start 30"});
    // c was started inside the pass of frame 30 but not advanced by it, so its 60 frames count
    // from there and end in frame 90.
    EXPECT_EQ(c, 0.0f);
    Frames(60);
    EXPECT_EQ(cDone, 90);
}

TEST_F(TweenTest, KillAllFromACallbackEndsEveryTweenOnce) {
    float a = 0, b = 0;
    int kills = 0, completes = 0;
    std::size_t ended = 0;
    Linear(a, 1.0f, 1.0f)
        .OnUpdate([&] {
            // The tween whose callback is running is ended too and counted, which makes the result
            // 2. Both tweens run their completion and kill callbacks once, even though the first
            // is still in the middle of its update.
            if (Time::frameCount() == 3) ended = Tweens::KillAll(true);
        })
        .OnKill([&] { ++kills; })
        .OnComplete([&] { ++completes; });
    Linear(b, 1.0f, 1.0f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
    Frames(5);
    EXPECT_EQ(ended, 2u);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(completes, 2);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, KillByTargetEndsItsTweensAlsoInsideSequences) {
    float loose = 0;
    int boxKills = 0;
    // Two separate tweens and a third inside a sequence share the box as target. The third has no
    // kill counter, so Kill returns 3 while boxKills stays at 2.
    box->To(10.0f, 1.0f).OnKill([&] { ++boxKills; });
    box->To(20.0f, 1.0f).OnKill([&] { ++boxKills; });
    Tween keep = other->To(10.0f, 1.0f);
    Sequence s = Sequence::Create();
    s.Append(box->To(30.0f, 1.0f)).Join(Linear(loose, 1.0f, 1.0f));
    Frames(30);
    EXPECT_TRUE(Tweens::IsTweening(*box));
    EXPECT_EQ(Tweens::Kill(*box), 3u);
    EXPECT_FALSE(Tweens::IsTweening(*box));
    EXPECT_EQ(boxKills, 2);
    const float frozen = box->value;
    // The sequence goes on without its killed child: loose, joined at the same time, still reaches
    // its end and the sequence completes.
    Frames(30);
    EXPECT_EQ(box->value, frozen);
    EXPECT_EQ(loose, 1.0f);
    EXPECT_TRUE(s.IsComplete());
    EXPECT_TRUE(keep.IsComplete());
    EXPECT_EQ(Tweens::Kill(*box), 0u);

    other->To(50.0f, 1.0f);
    Frames(1);
    // Killing through a Ref works like killing through the object, and with completion the value
    // jumps to the end after a single frame.
    EXPECT_EQ(Tweens::Kill(Ref<Box>(other), true), 1u);
    EXPECT_EQ(other->value, 50.0f);
}

TEST_F(TweenTest, KillByTargetFollowsRetargetsAndCreationOrderAcrossManyTargets) {
    float v[5] = {};
    auto made = [&](int i, const char* name) {
        return Linear(v[i], 1.0f, 1.0f).OnKill([name] { Note(name); });
    };
    made(0, "first").SetTarget(*box);
    Tween moved = made(1, "moved away").SetTarget(*box);
    // Retargeting must take the tween off the box's list as well as put it on other's, or the kill
    // below would return 4.
    moved.SetTarget(*other);
    Sequence s = Sequence::Create();
    s.Append(made(2, "in sequence").SetTarget(*box));
    made(3, "given later").SetTarget(*box);
    Frames(2);
    EXPECT_EQ(Tweens::Kill(*box), 3u);
    // The order is that of creation, not of the SetTarget calls or of being inside a sequence.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"first", "in sequence", "given later"}));
    EXPECT_FALSE(Tweens::IsTweening(*box));
    EXPECT_TRUE(Tweens::IsTweening(*other));
    EXPECT_TRUE(moved.IsActive());

    // Many targets killed one at a time between frames: each kill ends its own tween only, and
    // the others keep playing.
    struct Plain : Object {};
    // Held by pointer, so the targets keep their addresses when the vector grows. The values are
    // sized up front for the same reason.
    std::vector<std::unique_ptr<Plain>> targets;
    std::vector<float> values(40, 0.0f);
    for (std::size_t i = 0; i < values.size(); ++i) {
        targets.push_back(std::make_unique<Plain>());
        Linear(values[i], 1.0f, 1.0f).SetTarget(*targets.back());
    }
    // Even targets lose their tweens before a frame has run, so their values must stay exactly 0,
    // while the odd ones move during the ten frames.
    for (std::size_t i = 0; i < targets.size(); i += 2) EXPECT_EQ(Tweens::Kill(*targets[i]), 1u);
    for (std::size_t i = 0; i < targets.size(); ++i) EXPECT_EQ(Tweens::IsTweening(*targets[i]), i % 2 == 1);
    Frames(10);
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        if (i % 2) EXPECT_GT(values[i], 0.0f);
        else EXPECT_EQ(values[i], 0.0f);
    }
    for (std::size_t i = 1; i < targets.size(); i += 2) EXPECT_EQ(Tweens::Kill(*targets[i]), 1u);
    EXPECT_TRUE(moved.IsActive());
    moved.Kill();
    EXPECT_EQ(Tweens::Count(), 1u);  // the sequence plays on without its killed child
    EXPECT_TRUE(s.IsActive());
}

TEST_F(TweenTest, KillByTargetFromInsideKillCallbacksEndsEachTweenOnce) {
    float v[4] = {};
    int boxKills = 0, otherKills = 0;
    Linear(v[0], 1, 1).SetTarget(*box).OnKill([&] {
        ++boxKills;
        // The nested call reports the tween now being killed as well, so it returns 2, but that
        // tween's callback does not run a second time.
        EXPECT_EQ(Tweens::Kill(*box), 2u);    // counts this one (ending) and ends the other
        EXPECT_EQ(Tweens::Kill(*other), 1u);  // and a tween of another target
        Linear(v[3], 1, 1).SetTarget(*box);   // made during the kill: not visited by it
    });
    Linear(v[1], 1, 1).SetTarget(*box).OnKill([&] { ++boxKills; });
    Linear(v[2], 1, 1).SetTarget(*other).OnKill([&] { ++otherKills; });
    // The outer call counts just the first tween: the second was ended by the nested call before
    // the outer one reached it.
    EXPECT_EQ(Tweens::Kill(*box), 1u);
    EXPECT_EQ(boxKills, 2);
    EXPECT_EQ(otherKills, 1);
    EXPECT_TRUE(Tweens::IsTweening(*box));
    // What remains is the tween made inside the callback.
    EXPECT_EQ(Tweens::Count(), 1u);
}

// ---- routines ----

TEST_F(TweenTest, WaitForCompletionResumesARoutineAfterCompletionOrKill) {
    float a = 0, b = 0;
    std::int64_t aResumed = -1, bResumed = -1, emptyResumed = -1;
    Tween ta = Linear(a, 1.0f, 1.0f);
    Tween tb = Linear(b, 1.0f, 1.0f);
    maker->StartRoutine(AwaitTween(ta, &aResumed));
    maker->StartRoutine(AwaitTween(tb, &bResumed));
    // An empty handle has nothing to wait for, so its routine goes on in the first frame instead
    // of hanging.
    maker->StartRoutine(AwaitTween(Tween(), &emptyResumed));
    Frames(20);
    EXPECT_EQ(emptyResumed, 1);
    tb.Kill();
    Frames(1);
    // The kill falls between frames 20 and 21, so the routine already sees it in frame 21.
    EXPECT_EQ(bResumed, 21);
    Frames(39);
    EXPECT_EQ(aResumed, -1);  // completed in phase 11 of frame 60
    Frames(1);
    EXPECT_EQ(aResumed, 61);
}

// ---- sequences ----

TEST_F(TweenTest, SequencePlacesAppendJoinIntervalAndCallbackOnItsTimeline) {
    float a = 0, b = 0, c = 0;
    std::int64_t callbackAt = -1, cStart = -1, done = -1;
    Sequence s = Sequence::Create();
    // On the timeline a runs from 0 to 1 s and b joins it at 0. The interval lasts until 1.5 s,
    // where the callback sits, and c runs from there to 2 s.
    s.Append(Linear(a, 10.0f, 1.0f))
        .Join(Linear(b, 1.0f, 0.5f))
        .AppendInterval(0.5f)
        .AppendCallback([&] { callbackAt = Time::frameCount(); })
        .Append(Linear(c, 2.0f, 0.5f).OnStart([&] { cStart = Time::frameCount(); }));
    s.OnComplete([&] { done = Time::frameCount(); });
    EXPECT_FLOAT_EQ(s.TimelineDuration(), 2.0f);
    // Tweens inside a sequence are not counted separately.
    EXPECT_EQ(Tweens::Count(), 1u);
    Frames(30);
    EXPECT_FLOAT_EQ(a, 5.0f);
    EXPECT_EQ(b, 1.0f);
    Frames(50);
    EXPECT_EQ(a, 10.0f);
    c = 1.0f;  // c reads its start when the timeline reaches it
    Frames(10);
    EXPECT_EQ(callbackAt, 90);
    EXPECT_EQ(cStart, 90);
    Frames(15);
    // Halfway from the 1 set above to the end at 2. A start read when the sequence was built would
    // give 1.
    EXPECT_FLOAT_EQ(c, 1.5f);
    Frames(15);
    EXPECT_EQ(done, 120);
    EXPECT_EQ(c, 2.0f);
    EXPECT_EQ(Tweens::Count(), 0u);
}

TEST_F(TweenTest, SequenceInsertAndPrependShiftTheTimeline) {
    float a = 0, b = 0, c = 0;
    std::vector<std::string> starts;
    auto mark = [&](const char* name) { return [&starts, name] { starts.push_back(name + std::to_string(Time::frameCount())); }; };
    Sequence s = Sequence::Create();
    // At first a starts at 0 and b at 0.25 s, ending at 1.25 s. Prepending c moves both by 0.25 s
    // and the interval moves all three again, so c, a and b start at 0.25, 0.5 and 0.75 s: frames
    // 15, 30 and 45. The callback is inserted last, at the shifted timeline's 0, and fires in the
    // first frame.
    s.Append(Linear(a, 1.0f, 0.5f).OnStart(mark("a")))
        .Insert(0.25f, Linear(b, 1.0f, 1.0f).OnStart(mark("b")))
        .Prepend(Linear(c, 1.0f, 0.25f).OnStart(mark("c")))
        .PrependInterval(0.25f)
        .InsertCallback(0.0f, mark("cb"));
    EXPECT_FLOAT_EQ(s.TimelineDuration(), 1.75f);
    Frames(105);
    const std::vector<std::string> expected = {"cb1", "c15", "a30", "b45"};
    EXPECT_EQ(starts, expected);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, ABigStepRunsSequenceEntriesInTimelineOrder) {
    float v = 0;
    std::vector<float> startsFrom;
    Sequence s = Sequence::Create();
    s.Append(Linear(v, 5.0f, 1.0f).OnStart([&] { startsFrom.push_back(v); }))
        .AppendCallback([&] { startsFrom.push_back(-v); })
        .Append(Linear(v, 10.0f, 1.0f).OnStart([&] { startsFrom.push_back(v); }));
    s.SetUpdate(TweenUpdate::Unscaled);
    Frames(1);
    FrameLoop::Main().SetAdvancesClock(false);
    // The 5 s step is longer than the whole 2 s timeline, so everything left has to happen in one
    // frame. The last start must read 5, the value the first tween ended on.
    clock->Advance(5.0);
    Frames(1);
    EXPECT_EQ(v, 10.0f);
    EXPECT_EQ(startsFrom, (std::vector<float>{0.0f, -5.0f, 5.0f}));
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, SequenceLoopsRewindTheirTweensAndFireCallbacksForward) {
    struct Case {
        LoopType type;
        float at90, final;
        int callbacks;
    };
    // Restart plays the timeline forward twice and fires the callback twice. Yoyo plays the second
    // loop backwards, which fires neither the callback nor the child's OnComplete, so both stay at
    // 1.
    for (const Case& c : {Case{LoopType::Restart, 5.0f, 10.0f, 2}, Case{LoopType::Yoyo, 5.0f, 0.0f, 1}}) {
        float v = 0;
        int callbacks = 0, childDone = 0;
        Sequence s = Sequence::Create();
        s.Append(Linear(v, 10.0f, 1.0f).OnComplete([&] { ++childDone; })).AppendCallback([&] { ++callbacks; });
        s.SetLoops(2, c.type);
        Frames(75);
        EXPECT_FLOAT_EQ(v, c.type == LoopType::Restart ? 2.5f : 7.5f);
        Frames(15);
        EXPECT_FLOAT_EQ(v, c.at90);
        Frames(30);
        EXPECT_EQ(v, c.final);
        EXPECT_EQ(callbacks, c.callbacks);
        EXPECT_EQ(childDone, c.callbacks);
        EXPECT_TRUE(s.IsComplete());
    }
}

TEST_F(TweenTest, ANestedSequenceRunsAsOneEntryOfItsParent) {
    float a = 0, b = 0, c = 0;
    std::int64_t callbackAt = -1;
    Sequence inner = Sequence::Create();
    // Both tweens take 1 s and the two loops make 2 s. The parent counts the loops too: 0.5 + 2 =
    // 2.5 s.
    inner.Append(Linear(a, 1.0f, 0.5f)).Append(Linear(b, 1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    Sequence outer = Sequence::Create();
    outer.Append(Linear(c, 1.0f, 0.5f)).Append(inner).AppendCallback([&] { callbackAt = Time::frameCount(); });
    EXPECT_FLOAT_EQ(outer.TimelineDuration(), 2.5f);
    // 0.75 s on the outer timeline is 0.25 s on the inner one, half of a's time.
    Frames(45);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    Frames(45);  // 1.5 s: the inner sequence turned and plays back
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 1.0f);
    // Outer 1.75 s is inner 1.25 s: the way back is 0.25 s old, so b has returned to half.
    Frames(15);
    EXPECT_FLOAT_EQ(b, 0.5f);
    Frames(45);
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(callbackAt, 150);
    EXPECT_TRUE(outer.IsComplete());
}

TEST_F(TweenTest, SequencesDriveTheirTweensOnlyAndEndThemWithThemselves) {
    float a = 0, b = 0;
    // The child's own update mode does not matter once it is in a sequence: the sequence is
    // unscaled, so a moves even at time scale 0, where no fixed step runs.
    Tween ta = Linear(a, 1.0f, 1.0f).SetUpdate(TweenUpdate::Fixed);
    Tween tb = Linear(b, 1.0f, 1.0f);
    Sequence s = Sequence::Create();
    s.Append(ta).Append(tb).SetUpdate(TweenUpdate::Unscaled);
    ta.Pause();  // no effect inside a sequence
    Time::SetTimeScale(0);
    Frames(30);
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_TRUE(ta.IsPlaying());
    // Pausing the sequence does show on its children, although pausing a child does nothing.
    s.Pause();
    EXPECT_FALSE(ta.IsPlaying());
    s.Play();
    Frames(60);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.Kill();
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // After 90 frames a had reached its end and stays complete; b was halfway and counts as
    // killed.
    EXPECT_TRUE(ta.IsComplete());
    EXPECT_FALSE(tb.IsComplete());
}

TEST_F(TweenTest, SequenceKillCompleteRunsTheRestOfTheTimeline) {
    float a = 0, b = 0;
    int callbacks = 0;
    Sequence s = Sequence::Create();
    s.Append(Linear(a, 1.0f, 1.0f)).AppendCallback([&] { ++callbacks; }).Append(Linear(b, 2.0f, 1.0f));
    s.SetLoops(-1);
    Frames(30);
    // The loops are endless, so the kill finishes the current run of the timeline and stops: a and
    // b reach their ends and the callback between them fires once.
    s.Kill(true);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 2.0f);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(TweenTest, SequencesRefuseTweensThatCannotJoin) {
    float v = 0;
    Sequence s = Sequence::Create();
    Tween t = Linear(v, 1.0f, 1.0f);
    s.Append(t);
    s.Append(s);                  // itself
    Sequence outer = Sequence::Create();
    outer.Append(t);              // already in a sequence
    // This one is accepted, and from here on s is a child and can no longer be changed.
    outer.Append(s);
    s.AppendInterval(1.0f);       // nested: closed
    Tween started = Linear(v, 1.0f, 1.0f);
    Frames(1);
    Sequence late = Sequence::Create();
    late.Append(started);         // has started
    late.Append(Tween());         // empty
    outer.AppendInterval(1.0f);   // running: closed
    // One warning for each of the six refused calls. Refusals leave the sequences usable, and
    // outer keeps just the 1 s that s brought.
    EXPECT_EQ(log->CountOfType(LogType::Warning), 6u);
    EXPECT_TRUE(log->Has(LogType::Warning, "Tween: a sequence cannot contain itself."));
    EXPECT_TRUE(log->Has(LogType::Warning, "Tween: the tween already runs in a sequence."));
    EXPECT_TRUE(log->Has(LogType::Warning, "Tween: a tween that has started cannot join a sequence."));
    EXPECT_TRUE(log->Has(LogType::Warning, "Tween: an empty or ended tween cannot join a sequence."));
    EXPECT_EQ(log->Count(LogType::Warning,
                         "Tween: a sequence cannot change once it has started or joined another sequence."),
              2u);
    EXPECT_FLOAT_EQ(outer.TimelineDuration(), 1.0f);
}

// An accessor is meant to be plain; one that calls tween code anyway (kills a later tween, makes
// many new ones mid-pass, so the running list grows) cannot break the pass: the killed tween is
// not written again and the new ones start in the same pass.
struct Rogue : Component {
    // The accessors are passed as template arguments and cannot capture anything, so the test
    // hands them its state through the static members. Set behaves like a plain setter while made
    // is null.
    float value = 0;
    static inline Tween victim;
    static inline std::vector<Tween>* made = nullptr;
    static inline Rogue* spare = nullptr;
    static float Get(const Rogue& r) { return r.value; }
    static void Set(Rogue& r, const float& v) {
        r.value = v;
        if (!made) return;
        if (victim.IsActive()) victim.Kill();
        // New tweens use this same setter, so without the limit their writes would keep adding
        // tweens. With it, two rounds of 100 end at 200.
        if (made->size() < 200) {
            for (int i = 0; i < 100; ++i) made->push_back(Tween::ToBound<float, Rogue, &Get, &Set>(*spare, 1.0f, 1.0f, *spare));
        }
    }
    // The victim gets this setter so that it writes its value without touching other tweens.
    static void SetPlain(Rogue& r, const float& v) { r.value = v; }
};

TEST_F(TweenTest, AnAccessorThatCallsTweenCodeCannotBreakThePass) {
    GameObject& o = GameObject::Create("Rogue");
    Rogue& first = o.AddComponent<Rogue>();
    Rogue& second = o.AddComponent<Rogue>();
    Rogue& spare = o.AddComponent<Rogue>();
    std::vector<Tween> made;
    Rogue::spare = &spare;
    // Made before the victim, so its setter runs earlier in the pass and can kill a tween whose
    // turn is still to come.
    Tween::ToBound<float, Rogue, &Rogue::Get, &Rogue::Set>(first, 1.0f, 1.0f, first).SetEase(Ease::Linear);
    Rogue::victim = Tween::ToBound<float, Rogue, &Rogue::Get, &Rogue::SetPlain>(second, 1.0f, 1.0f, second)
                        .SetEase(Ease::Linear);
    Frames(3);  // both packed
    const float kept = second.value;
    Rogue::made = &made;
    Frames(2);
    // made points to a local vector, so the static pointer is cleared before that vector goes
    // away.
    Rogue::made = nullptr;
    EXPECT_FALSE(Rogue::victim.IsActive());
    EXPECT_EQ(second.value, kept);
    EXPECT_EQ(made.size(), 200u);
    EXPECT_GT(first.value, 0.0f);
    EXPECT_GT(Tweens::Count(), 200u);
    // The static handle would otherwise stay set after the test ends.
    Rogue::victim = Tween();
}

// A run-time accessor tween on one object with another as its target: the write checks the
// object it writes, the pass the target. A removed object ends the tween with the missing object
// logged; a removed target ends it quietly; a Vector3 is written whole from its start and end.
struct Dial : Component {
    // Three different components with different ranges, so mixing up x, y and z would show:
    // halfway they are 6, 12 and 18.
    Vector3 value{1, 2, 3};
};
Vector3 DialValue(const Dial& d) { return d.value; }
void SetDialValue(Dial& d, const Vector3& v) { d.value = v; }

TEST_F(TweenTest, ARunTimeAccessorTweenChecksTheObjectItWritesAndItsTarget) {
    struct Case {
        const char* name;
        bool removeDial, removeTarget;
        bool active;
        std::size_t exceptions;
    };
    const Case cases[] = {
        {"both kept", false, false, true, 0},
        {"written object removed", true, false, false, 1},
        {"target removed", false, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& o = GameObject::Create("Dial");
        Dial& dial = o.AddComponent<Dial>();
        Box& holder = o.AddComponent<Box>();
        Tween t = Tween::ToAccessor<Vector3, Dial>(dial, &DialValue, &SetDialValue, Vector3(11, 22, 33), 1.0f, holder)
                      .SetEase(Ease::Linear);
        Frames(30);
        EXPECT_NEAR(dial.value.x, 6.0f, 1e-4f);
        EXPECT_NEAR(dial.value.y, 12.0f, 1e-4f);
        EXPECT_NEAR(dial.value.z, 18.0f, 1e-4f);
        // The log is not emptied between cases, so the exceptions of one case are counted from
        // here.
        const std::size_t before = log->CountOfType(LogType::Exception);
        if (c.removeDial) Engine::Destroy(dial);
        if (c.removeTarget) Engine::Destroy(holder);
        Frames(2);
        EXPECT_EQ(t.IsActive(), c.active);
        EXPECT_EQ(log->CountOfType(LogType::Exception) - before, c.exceptions);
        if (c.exceptions) {
            EXPECT_EQ(log->CountContaining(LogType::Exception, "Dial"), 1u);
        }
        if (c.active) {
            // After 32 of 60 frames the value is the weighted sum of end and start: 11 * 32/60 + 1
            // * 28/60, about 6.33.
            EXPECT_NEAR(dial.value.x, 11.0f * 32.0f / 60.0f + 1.0f * 28.0f / 60.0f, 1e-4f);
        }
        // Ends the tween of the first case, which is still active, before the next case begins.
        Engine::Destroy(o);
        Frames(1);
    }
}

}  // namespace
