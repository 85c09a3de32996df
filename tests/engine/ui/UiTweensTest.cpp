/*
 * Plays tweens frame by frame on a small UI hierarchy and compares what they write with numbers
 * worked out by hand, or with a second set of tweens. The fixture builds a canvas with one child
 * that carries a rect, an image and a canvas group. Tests start tweens on these, on objects of
 * their own or on local variables through getter and setter lambdas, then call Frames to let time
 * pass. The expected numbers rest on 60 frames per second. The lambdas capture locals by
 * reference, so a local has to outlive the frames that play its tween.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/math/Random.h"
#include "engine/device/DeviceProfile.h"
#include "engine/math/Quaternion.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/ShakeTween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class UiTweensTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed screen size keeps the pixel positions used by the tests independent of the
        // machine, such as the path target (700, 1500).
        Device::SetScreenSize(1000, 2000);
        GameObject& root = GameObject::Create("Canvas");
        root.AddComponent<RectTransform>();
        canvas = &root.AddComponent<Canvas>();
        GameObject& o = GameObject::Create("Item");
        o.transform().SetParent(&root.transform(), false);
        rect = &o.AddComponent<RectTransform>();
        image = &o.AddComponent<Image>();
        group = &o.AddComponent<CanvasGroup>();
    }

    // Records a shake of `seconds` frame by frame (the value relative to its start).
    std::vector<Vector2> RecordShake(Vector2 strength, bool fadeOut, float seconds = 1.0f, bool snapping = false) {
        // The start is not zero on purpose: a shake that ignored its start and wrote bare offsets
        // would settle at (0, 0) and be recorded as (-3, -4).
        Vector2 value(3, 4);
        std::vector<Vector2> offsets;
        ShakeVector2([&] { return value; }, [&](Vector2 v) { value = v; }, seconds, strength, 10, 90, snapping,
                     fadeOut)
            .SetEase(Ease::Linear)
            .OnUpdate([&] { offsets.push_back(value - Vector2(3, 4)); });
        // Five frames more than the shake needs (65 for one second, 35 for half a second), so the
        // tween is over before the locals its lambdas refer to go away.
        Frames(static_cast<int>(seconds * 60) + 5);
        // One more sample after the tween has ended, so back() is the resting value and the list
        // is never empty.
        offsets.push_back(value - Vector2(3, 4));
        return offsets;
    }

    Canvas* canvas = nullptr;
    RectTransform* rect = nullptr;
    Image* image = nullptr;
    CanvasGroup* group = nullptr;
};

TEST_F(UiTweensTest, ShakeStaysWithinStrengthFadesAndReturnsToItsStart) {
    const std::vector<Vector2> offsets = RecordShake({40, 10}, true);
    // About 60 updates are expected for one second. The check also keeps the loop below from
    // passing on a nearly empty list.
    ASSERT_GT(offsets.size(), 50u);
    float early = 0, late = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        EXPECT_LE(std::fabs(offsets[i].x), 40.0f + 1e-3f);
        EXPECT_LE(std::fabs(offsets[i].y), 10.0f + 1e-3f);
        const float m = std::fabs(offsets[i].x);
        // Integer thirds: with 61 entries, early covers 0 to 19 and late covers 41 to 60. The
        // middle third is left out so that the two peaks are clearly apart in time.
        if (i < offsets.size() / 3) early = std::max(early, m);
        if (i > 2 * offsets.size() / 3) late = std::max(late, m);
    }
    EXPECT_GT(early, 20.0f);
    EXPECT_LT(late, early * 0.5f);
    EXPECT_FLOAT_EQ(offsets.back().x, 0.0f);
    EXPECT_FLOAT_EQ(offsets.back().y, 0.0f);
}

TEST_F(UiTweensTest, ShakeRepeatsWithTheSeedAndSnapsWhenAsked) {
    SeedGlobalRandom(7);
    const auto a = RecordShake({30, 30}, false);
    // The same seed again, as the shake draws from the global generator; without it the second run
    // would carry on in the sequence and differ from the first.
    SeedGlobalRandom(7);
    const auto b = RecordShake({30, 30}, false);
    // Has to stop the test on a mismatch, because the loop indexes b by the size of a.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_TRUE(a[i].x == b[i].x && a[i].y == b[i].y) << i;

    // The offsets can be tested for whole numbers because the start (3, 4) is whole too: a snapped
    // value of 17 gives the offset 14.
    for (const Vector2& v : RecordShake({30, 30}, false, 0.5f, true)) {
        EXPECT_EQ(v.x, std::round(v.x));
        EXPECT_EQ(v.y, std::round(v.y));
    }
}

TEST_F(UiTweensTest, CatmullRomSamplesPassThroughEveryWaypoint) {
    const std::vector<Vector3> waypoints{{100, 0, 0}, {100, 100, 0}, {0, 100, 5}};
    const auto samples = SamplePath(Vector3::zero, waypoints, PathType::CatmullRom, 10);
    // The start plus ten samples for each of the three segments: 1 + 3 * 10 = 31.
    ASSERT_EQ(samples.size(), 31u);
    EXPECT_TRUE(samples[0] == Vector3::zero);
    // Waypoint w closes segment w, so it sits at index (w + 1) * 10, that is 10, 20 and 30. The
    // start at index 0 is not one of the waypoints.
    for (std::size_t w = 0; w < waypoints.size(); ++w) EXPECT_TRUE(samples[(w + 1) * 10] == waypoints[w]) << w;
    // The spline bends outwards near the corner instead of cutting it.
    EXPECT_GT(samples[15].x, 100.0f);
    // Straight segments need no samples in between, so the resolution of 10 has no effect: the
    // start and three waypoints make 4.
    EXPECT_EQ(SamplePath(Vector3::zero, waypoints, PathType::Linear, 10).size(), 4u);
}

TEST_F(UiTweensTest, PathMovesAtConstantSpeedAndEndsOnTheLastPoint) {
    Vector3 value;
    std::vector<Vector3> seen;
    // A straight line with an uneven waypoint spacing: constant speed means the midpoint at half time.
    Tween t = PathVector3([&] { return value; }, [&](Vector3 v) { value = v; }, {{10, 0, 0}, {100, 0, 0}}, 1.0f,
                          PathType::Linear)
                  .SetEase(Ease::Linear);
    // After 31 frames x is about 100 * 31 / 60 = 51.7, inside the tolerance of 2. Equal time for
    // each segment would leave it near the first waypoint, at 10.
    Frames(31);
    EXPECT_NEAR(value.x, 50.0f, 2.0f);
    Frames(40);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(value == Vector3(100, 0, 0));

    // Speed-based: the sampled length over the speed.
    value = Vector3::zero;
    // With SetSpeedBased the last argument is a speed, not a time: 120 units at 60 per second take
    // 2 seconds. The duration is checked once the tween has run for two frames.
    Tween s = PathVector3([&] { return value; }, [&](Vector3 v) { value = v; }, {{0, 120, 0}}, 60.0f)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(s.Duration(), 2.0f, 1e-3f);
}

TEST_F(UiTweensTest, ShortcutsReachTheirEndValues) {
    UiTweens::Scale(*rect, Vector3(2, 2, 1), 0.5f);
    UiTweens::AnchorPos(*rect, Vector2(120, -40), 0.5f);
    UiTweens::Fade(*image, 0.25f, 0.5f);
    UiTweens::Fade(*group, 0.0f, 0.5f);
    image->type = ImageType::Filled;
    // Empties the image before the fill tween plays, so it has a real distance to cover, from 0 to
    // 0.75.
    image->SetFillAmount(0);
    UiTweens::FillAmount(*image, 0.75f, 0.5f);
    // Half a second is 30 frames; the other ten make sure that each of the five tweens has
    // finished.
    Frames(40);
    EXPECT_TRUE(rect->localScale() == Vector3(2, 2, 1));
    EXPECT_TRUE(rect->anchoredPosition() == Vector2(120, -40));
    EXPECT_FLOAT_EQ(image->color.a, 0.25f);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);

    // The image still has the alpha 0.25 left by the fade above, so reaching alpha 1 shows that
    // this tween writes alpha along with the three colours.
    UiTweens::ColorTo(*image, Color(1, 0, 0, 1), 0.2f);
    Frames(15);
    EXPECT_TRUE(image->color == Color(1, 0, 0, 1));
}

TEST_F(UiTweensTest, KillingTheTransformEndsPlacementTweensOnly) {
    Tween scale = UiTweens::Scale(*rect, 3.0f, 1.0f);
    Tween move = UiTweens::AnchorPos(*rect, Vector2(50, 50), 1.0f);
    Tween shake = UiTweens::ShakeAnchorPos(*rect, 1.0f, Vector2(5, 5));
    Tween fade = UiTweens::Fade(*image, 0.0f, 1.0f);
    Frames(5);
    // Scale, anchored move and shake are all registered on the Transform although they were
    // started with the rect, hence 3. The fade belongs to the image and has to survive. All four
    // last one second, so none has ended by itself after five frames.
    EXPECT_EQ(Tweens::Kill(TweenTarget(&rect->transform())), 3u);
    EXPECT_FALSE(scale.IsActive() || move.IsActive() || shake.IsActive());
    EXPECT_TRUE(fade.IsActive());
}

// The tween targets the object's Transform; a RectTransform removed under a running anchored move
// ends that tween with the missing object logged, and leaves the others playing.
TEST_F(UiTweensTest, ARemovedRectEndsItsAnchoredMoveWithTheMissingObjectLogged) {
    Tween move = UiTweens::AnchorPos(*rect, Vector2(50, 50), 1.0f);
    Tween scale = UiTweens::Scale(*rect, 2.0f, 1.0f);
    Frames(3);
    // Removes the component alone; the object and its Transform live on, which is why the scale
    // tween can continue.
    Engine::Destroy(*rect);
    Frames(3);
    EXPECT_FALSE(move.IsActive());
    EXPECT_TRUE(scale.IsActive());
    // Three frames have passed since the removal, so a count of one also shows that the move ended
    // at its first failure instead of logging in each frame.
    EXPECT_EQ(log->CountContaining(LogType::Exception, "RectTransform"), 1u);
    // Built while the image is alive and kept as a value, so the lookup after the destruction
    // below need not go through the dead component.
    const TweenTarget imageTarget(image);
    EXPECT_FALSE(Tweens::IsTweening(imageTarget));
    Tween fade = UiTweens::Fade(*image, 0.0f, 1.0f);
    EXPECT_TRUE(Tweens::IsTweening(imageTarget));
    Engine::Destroy(image->gameObject());
    Frames(1);
    EXPECT_FALSE(fade.IsActive());
    EXPECT_FALSE(Tweens::IsTweening(imageTarget));
    EXPECT_EQ(log->CountOfType(LogType::Exception), 1u);  // a dead target ends its tweens quietly
}

TEST_F(UiTweensTest, SpeedBasedRotationTakesTheLongWay) {
    // 720 degrees at 360 per second take 2 seconds. As 720 and 0 are the same orientation, a
    // rotation that took the shortest way would not move at all.
    Tween t = UiTweens::RotateZ(*rect, 720.0f, 360.0f).SetSpeedBased().SetEase(Ease::Linear);
    Frames(31);
    // 31 frames at 6 degrees each give about 186, which the tolerance of 7 around 180 allows.
    EXPECT_NEAR(rect->transform().localRotation().eulerAngles().z, 180.0f, 7.0f);
    EXPECT_NEAR(t.Duration(), 2.0f, 1e-3f);
    Frames(100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(rect->transform().localRotation() == Quaternion::Euler(0, 0, 720));
}

TEST_F(UiTweensTest, PathOnARectMovesItsPivotInScreenPixels) {
    UiTweens::Path(*rect, {Vector3(700, 1500, 0)}, 0.5f);
    Frames(40);
    // Read as a world position, since the anchored position is relative to the parent and would
    // not equal the path's point.
    const Vector3 p = rect->worldPosition();
    EXPECT_NEAR(p.x, 700.0f, 1e-2f);
    EXPECT_NEAR(p.y, 1500.0f, 1e-2f);
}

TEST_F(UiTweensTest, SetWorldPositionInvertsTheParentPlacement) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    parent.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform(), false);
    // Traced by hand: (10, 6, 1) less the parent's position is (0, 6, 1), turned back by 90
    // degrees it is (6, 0, 1), and halved by the scale the child's local position is (3, 0, 0.5).
    // Undoing these steps in another order would give a different point.
    SetWorldPosition(child.transform(), {10, 6, 1});
    const Vector3 w = WorldPosition(child.transform());
    EXPECT_NEAR(w.x, 10.0f, 1e-4f);
    EXPECT_NEAR(w.y, 6.0f, 1e-4f);
    EXPECT_NEAR(w.z, 1.0f, 1e-4f);
}

// The pass drives accessor tweens (the shortcuts) from packed records that hold what their writes
// need, getter/setter tweens from the same records through their functions, and a tween whose time
// was just read from its state.
// The three, changed through their handles mid-run (ease, curve, pause, loops, clock, time scale,
// kills from a callback of a tween between them), give the same values in every frame.
TEST_F(UiTweensTest, PackedTweensFollowEveryHandleChangeLikeTweensRunFromTheirState) {
    constexpr int kSets = 6;
    std::vector<CanvasGroup*> groups;
    std::vector<float> plain(kSets, 1.0f), reference(kSets, 1.0f);
    std::vector<Tween> batched, single, fromState;
    for (int i = 0; i < kSets; ++i) {
        GameObject& o = GameObject::Create("G");
        groups.push_back(&o.AddComponent<CanvasGroup>());
        // Durations from 0.4 to 0.9 seconds, so the sets reach their loop ends in different
        // frames.
        const float duration = 0.4f + 0.1f * static_cast<float>(i);
        auto shape = [&](Tween t) {
            // Endless loops keep the tweens alive for the whole run, so one that becomes inactive
            // was killed. Odd sets turn back at the end, even sets start over.
            return t.SetEase(static_cast<Ease>(i * 2)).SetLoops(-1, i % 2 ? LoopType::Yoyo : LoopType::Restart);
        };
        auto function = [&](std::vector<float>& values) {
            // Points into the vector's storage for as long as the tween lives, so plain and
            // reference are sized in advance and must not grow afterwards.
            float* v = &values[static_cast<std::size_t>(i)];
            return shape(Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 0.0f, duration));
        };
        // Vary the order of the three forms in the running list.
        if (i % 2) {
            single.push_back(function(plain));
            fromState.push_back(function(reference));
            batched.push_back(shape(UiTweens::Fade(*groups.back(), 0.0f, duration)));
        } else {
            batched.push_back(shape(UiTweens::Fade(*groups.back(), 0.0f, duration)));
            fromState.push_back(function(reference));
            single.push_back(function(plain));
        }
    }
    // A tween in the middle whose update kills set 5 at frame 50 (all three forms).
    float middle = 0;
    // Declared outside the loop because the callback below reads it by reference; a new variable
    // in the for statement would hide it and the kill at frame 50 would not happen.
    int frame = 0;
    Tween::To([&] { return middle; }, [&](float x) { middle = x; }, 1.0f, 10.0f).OnUpdate([&] {
        if (frame != 50) return;
        batched[5].Kill();
        single[5].Kill();
        fromState[5].Kill();
    });
    for (frame = 1; frame <= 120; ++frame) {
        for (auto& t : fromState) (void)t.Elapsed();  // hands its clock back to the state
        // The three lists get the same change before the same frame, so a later difference can
        // come only from the way the tweens are driven.
        for (auto* list : {&batched, &single, &fromState}) {
            auto& l = *list;
            switch (frame) {
                case 10: l[0].SetEase(Ease::InOutSine); break;
                case 20: l[1].Pause(); break;
                case 30: l[1].Play(); break;
                case 25: l[2].SetLoops(-1, LoopType::Yoyo); break;
                // From here set 3 ignores the time scale and goes on moving while the scale is 0.5
                // and then 0.
                case 35: l[3].SetUpdate(TweenUpdate::Unscaled); break;
                case 40: l[4].SetEase(AnimationCurve::Linear(0, 0, 1, 1)); break;
                // Kill(true) finishes the tween instead of leaving it where it is, so set 0 rests
                // on its end value 0, as checked after the loop.
                case 60: l[0].Kill(true); break;
                case 70: l[4].SetEase(Ease::OutBack); break;
                default: break;
            }
        }
        if (frame == 45) Time::SetTimeScale(0.5f);
        // The scaled sets stand still from frame 80 until the scale returns to 1 at frame 90.
        if (frame == 80) Time::SetTimeScale(0.0f);
        if (frame == 90) Time::SetTimeScale(1.0f);
        Frames(1);
        for (int i = 0; i < kSets; ++i) {
            const auto k = static_cast<std::size_t>(i);
            // Exact equality, not a tolerance: the three forms have to give the same float, and
            // the first difference stops the test with its set and frame.
            ASSERT_EQ(groups[k]->alpha, reference[k]) << "set " << i << " frame " << frame;
            ASSERT_EQ(plain[k], reference[k]) << "set " << i << " frame " << frame;
            ASSERT_EQ(batched[k].IsActive(), fromState[k].IsActive()) << "set " << i << " frame " << frame;
            // Elapsed is read from the packed forms only in frames 5, 15, 25 and so on. Reading it
            // hands the clock back to the state, so doing this in each frame would turn all three
            // into the same case.
            if (frame % 10 == 5) {
                ASSERT_EQ(batched[k].Elapsed(), fromState[k].Elapsed()) << "set " << i << " frame " << frame;
                ASSERT_EQ(single[k].Elapsed(), fromState[k].Elapsed()) << "set " << i << " frame " << frame;
            }
        }
    }
    EXPECT_FALSE(batched[0].IsActive());
    EXPECT_EQ(groups[0]->alpha, 0.0f);
    EXPECT_FALSE(batched[5].IsActive());
    EXPECT_TRUE(batched[3].IsActive());
}

// Accessor writes stay in running order for code that can look: a getter/setter tween sees the
// tweens made before it already written in this pass (many of them) and those made after it not
// yet.
TEST_F(UiTweensTest, TweenCodeSeesEarlierTweensWrittenAndLaterOnesNot) {
    auto fade = [](int count) {
        std::vector<CanvasGroup*> out;
        for (int i = 0; i < count; ++i) {
            GameObject& o = GameObject::Create("G");
            out.push_back(&o.AddComponent<CanvasGroup>());
            UiTweens::Fade(*out.back(), 0.0f, 1.0f).SetEase(Ease::Linear);
        }
        return out;
    };
    const std::vector<CanvasGroup*> before = fade(150);
    float probe = 0;
    std::vector<std::pair<float, float>> seen;  // (first made before, first made after)
    // Declared ahead of the probe tween because its setter refers to it, but filled later. The
    // setter records -1 if it runs while the list is still empty.
    std::vector<CanvasGroup*> after;
    Tween::To([&] { return probe; },
              [&](float v) {
                  probe = v;
                  seen.emplace_back(before.back()->alpha, after.empty() ? -1.0f : after.front()->alpha);
              },
              1.0f, 1.0f)
        .SetEase(Ease::Linear);
    // Has to come after the probe tween is made: the order of creation is the running order under
    // test.
    after = fade(10);
    Frames(31);
    ASSERT_GE(seen.size(), 30u);
    const auto [written, notYet] = seen.back();
    // After 31 frames the earlier fades stand at 1 - 31/60 = 0.4833, while the later ones still
    // show 1 - 30/60 = 0.5 when the probe's setter looks.
    EXPECT_NEAR(written, 1.0f - 31.0f / 60.0f, 1e-4f);  // this frame's value
    EXPECT_NEAR(notYet, 1.0f - 30.0f / 60.0f, 1e-4f);   // the last frame's
    // Once the pass is over the later tweens have caught up, so the gap exists only during the
    // pass.
    EXPECT_NEAR(after.front()->alpha, written, 1e-6f);
}

}  // namespace
