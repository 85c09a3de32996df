/*
 * Drives the culling service through small scenes, one frame step at a time, and checks which
 * renderers, colliders, animators and particle systems it switches off or back on. Components
 * carry lists of parts; enabling one registers its lists, and the next frame step merges them and
 * tests the parts against the main camera. The tests therefore change the scene first, step
 * frames, and then read the part itself along with the service's counters. The camera and the
 * single service are shared state within a test. The last test needs no frames, since it calls the
 * batch functions directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Presentation.h"
#include "engine/render/Renderer.h"
#include "gameplay/culling/CullingSystemSingleton.h"
#include "tests/support/LevelFixture.h"

using namespace Quillmarsh::CullingSystemGamePlay;
using Engine::Ref;

namespace {

// Starts from an otherwise empty scene with one main camera. The camera is left in perspective
// unless a test calls Orthographic() before it steps frames.
class CullingTest : public TestSupport::LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        LoadScene("Level", [](Engine::Scene&) {});
        auto& o = world().CreateObject("Main Camera");
        o.SetTag("MainCamera");
        camera = &o.AddComponent<Engine::Camera>();
        // With an aspect of 1 the orthographic half width equals the half height, so a size of 5
        // gives the same limits in x and y.
        camera->SetAspect(1);
    }
    // Orthographic: the view is x and y in [-5, 5] in front of the camera.
    void Orthographic() {
        camera->orthographic = true;
        camera->orthographicSize = 5;
    }
    // Dereferences the instance without a check. A test that asks whether a service exists at all
    // has to use IsInstanceValid() instead.
    CullingSystemSingleton& Service() { return *CullingSystemSingleton::Instance().get(); }
    Engine::Renderer& MakeRenderer(const std::string& name, Engine::Vector3 at) {
        auto& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<Engine::MeshRenderer>();
    }
    Engine::BoxCollider& MakeCollider(const std::string& name, Engine::Vector3 at) {
        auto& o = world().CreateObject(name);
        o.transform().SetPosition(at);
        return o.AddComponent<Engine::BoxCollider>();
    }
    // A component (made inactive, filled, then enabled so that it registers).
    template <class F> CullingSystemComponent& MakeComponent(const std::string& name, F&& fill) {
        auto& o = world().CreateObject(name);
        o.SetActive(false);
        auto& c = o.AddComponent<CullingSystemComponent>();
        // The lists are filled while the object is still inactive, so they are complete when the
        // component registers. The object counts are therefore right before the first frame step.
        fill(c);
        o.SetActive(true);
        return c;
    }
    Engine::Camera* camera = nullptr;
};

// Two components list the same renderer. Its reference count goes 2, 1, 0 as they leave, while the
// merged list holds it once until the last one is gone.
TEST_F(CullingTest, SharedPartsStayManagedUntilEveryListIsGoneAndCulledOnesStayOff) {
    Orthographic();
    Engine::Renderer& shared = MakeRenderer("Shared", {20, 0, 10});  // outside the view
    auto& a = MakeComponent("A", [&](CullingSystemComponent& c) { c.listRenderers = {Ref<Engine::Renderer>(&shared)}; });
    auto& b = MakeComponent("B", [&](CullingSystemComponent& c) { c.listRenderers = {Ref<Engine::Renderer>(&shared)}; });
    // Counting happens at registration, but the merged list is still empty: the two are updated at
    // different times, and a test must step a frame before it reads the list.
    EXPECT_EQ(Service().ReferenceCount(shared), 2);
    EXPECT_TRUE(Service().aggregatedRenderers().empty());  // applied in the next frame step
    Frames(1);
    ASSERT_EQ(Service().aggregatedRenderers().size(), 1u);
    EXPECT_FALSE(shared.enabled());
    EXPECT_TRUE(Service().IsCulled(shared));

    // One list leaves by disabling its component and the other by deactivating its object; both
    // routes have to unregister.
    a.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Service().ReferenceCount(shared), 1);
    EXPECT_EQ(Service().aggregatedRenderers().size(), 1u);
    b.gameObject().SetActive(false);
    Frames(1);
    EXPECT_EQ(Service().ReferenceCount(shared), 0);
    EXPECT_TRUE(Service().aggregatedRenderers().empty());
    EXPECT_FALSE(Service().IsCulled(shared));
    EXPECT_FALSE(shared.enabled());  // as it was when its last list went away
    // Moving the renderer into view shows that the service has let go of it. A part still managed
    // would be switched on here, while this one keeps the disabled state it was left with.
    shared.transform().SetPosition({0, 0, 10});
    Frames(2);
    EXPECT_FALSE(shared.enabled());
}

// All forty colliders stand at x = 30, far outside the view, so whether one is off depends solely
// on whether the cursor has reached it yet.
TEST_F(CullingTest, FortyCollidersAtABudgetOfThirtyTwoAreCheckedFromARotatingCursor) {
    Orthographic();
    std::vector<Engine::BoxCollider*> colliders;
    for (int i = 0; i < 40; ++i) colliders.push_back(&MakeCollider("C" + std::to_string(i), {30, 0, 10}));
    MakeComponent("Wall", [&](CullingSystemComponent& c) {
        for (auto* k : colliders) c.listColliders.emplace_back(k);
    });
    Frames(1);
    // Indexes 0 to 31 were checked in this frame, which uses up the budget of 32. The last eight
    // are still on because their turn has not come.
    EXPECT_EQ(Service().colliderCursor(), 32);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(colliders[static_cast<std::size_t>(i)]->enabled(), i >= 32) << i;
    // The next frame: 32..39, then 0..23 (already culled and off: nothing to do there).
    // Turned back on by hand: 0..7 are checked again this frame (culled anew), 24..31 are not.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 24, 25, 26, 27, 28, 29, 30, 31}) colliders[static_cast<std::size_t>(i)]->SetEnabled(true);
    Frames(1);
    // The cursor wraps: 32 + 32 = 64, and 64 - 40 = 24. Colliders 24 to 31 keep the state set by
    // hand because the pass stopped just before them.
    EXPECT_EQ(Service().colliderCursor(), 24);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(colliders[static_cast<std::size_t>(i)]->enabled(), i >= 24 && i < 32) << i;
}

TEST_F(CullingTest, HysteresisTogglesAPartJustOutsideTheViewAndHoldsOneFartherOut) {
    Orthographic();
    // Box half size 0.5; the view's right edge is x = 5.
    Engine::Renderer& near = MakeRenderer("OneOut", {6.5f, 0, 10});
    // This box starts at x = 8, three units past the view's edge, while the one above starts at x
    // = 6, one unit past it. That gap decides how the margin treats them.
    Engine::Renderer& far = MakeRenderer("ThreeOut", {8.5f, 0, 10});
    MakeComponent("Parts", [&](CullingSystemComponent& c) {
        c.listRenderers = {Ref<Engine::Renderer>(&near), Ref<Engine::Renderer>(&far)};
    });
    std::vector<bool> nearStates, farStates;
    for (int i = 0; i < 4; ++i) {
        Frames(1);
        nearStates.push_back(near.enabled());
        farStates.push_back(far.enabled());
    }
    // One unit out, the part goes off when it was on and comes back when it was off, so its state
    // alternates from frame to frame. At three units the margin is too small to bring it back.
    EXPECT_EQ(nearStates, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(farStates, (std::vector<bool>{false, false, false, false}));

    Service().useHysteresis = false;  // margin 0: the one unit out stays off
    Frames(2);
    Frames(1);
    EXPECT_FALSE(near.enabled());
}

// The camera stays in perspective here. Three frames with a still camera cost one computation;
// after that a move, a turn and a new field of view add one apiece.
TEST_F(CullingTest, FrustumPlanesAreRecomputedOnlyWhenTheCameraChanges) {
    Engine::Renderer& r = MakeRenderer("R", {0, 0, 10});
    MakeComponent("Parts", [&](CullingSystemComponent& c) { c.listRenderers = {Ref<Engine::Renderer>(&r)}; });
    Frames(3);
    EXPECT_EQ(Service().frustumComputations(), 1);
    // Even a shift of 0.001 has to count as a change, so a tolerance in the comparison that
    // swallowed it would fail here.
    camera->transform().SetPosition({0, 0, 0.001f});
    Frames(1);
    EXPECT_EQ(Service().frustumComputations(), 2);
    camera->transform().SetLocalRotation(Engine::Quaternion::Euler(0, 1, 0));
    Frames(1);
    EXPECT_EQ(Service().frustumComputations(), 3);
    camera->fieldOfView = 61;
    Frames(1);
    EXPECT_EQ(Service().frustumComputations(), 4);
    camera->orthographicSize = 9;  // not used by a perspective camera
    Frames(2);
    EXPECT_EQ(Service().frustumComputations(), 4);
}

// The animator has no renderer on its own object, just one on a child. The two modes search
// differently: the frame-by-frame mode finds the child's renderer, the culling group does not.
TEST_F(CullingTest, AnimatorsComeBackAtSpeedOneAndChildOnlyRenderersAreLegacyOnly) {
    Orthographic();
    auto& o = world().CreateObject("Walker");
    o.transform().SetPosition({20, 0, 10});
    auto& animator = o.AddComponent<Engine::Animator>();
    animator.speed = 2.5f;
    auto& child = world().CreateObject("Mesh");
    // The child keeps its local pose, so it stands with its parent at x = 20 and moves with it
    // when the parent comes into view.
    child.transform().SetParent(&o.transform(), false);
    child.AddComponent<Engine::SkinnedMeshRenderer>();
    MakeComponent("Parts", [&](CullingSystemComponent& c) { c.listAnimators = {Ref<Engine::Animator>(&animator)}; });
    Frames(1);
    EXPECT_EQ(animator.speed, 0.0f);  // found through the child's renderer
    o.transform().SetPosition({0, 0, 10});
    Frames(1);
    // The speed of 2.5 set above is not remembered: an animator that comes back into view runs at
    // 1.
    EXPECT_EQ(animator.speed, 1.0f);

    Service().useCullingGroup = true;
    // The mode changes while the service already holds its merged lists, so it is marked dirty
    // before the frame step that sets up the group.
    Service().MarkDirty();
    Frames(1);
    EXPECT_TRUE(Service().cullingGroupInitialized());
    EXPECT_EQ(Service().cullingGroupSize(), 0);  // no renderer on the animator's own object
}

// Covers the rules of the group mode: a part within 3 units stays on even behind the camera, and a
// part 100 or more away goes off even when it is visible.
TEST_F(CullingTest, CullingGroupModeUsesNearExclusionAndDistanceBands) {
    camera->fieldOfView = 60;
    // The far plane lies well beyond 150, so "Far" is inside the view and it is the distance band
    // that turns it off.
    camera->farClipPlane = 1000;
    struct Case {
        const char* name;
        Engine::Vector3 at;
        // The state expected after the first evaluation, before the camera moves.
        bool enabledAfter;
    };
    const Case cases[] = {
        {"BehindNear", {0, 0, -2.5f}, true},  // outside the view but within 3 units
        {"BehindFar", {0, 0, -4}, false},
        {"Far", {0, 0, 150}, false},  // visible, but 100 or more away
        {"Mid", {0, 0, 60}, true},
    };
    std::vector<Engine::Renderer*> parts;
    for (const Case& c : cases) {
        Engine::Renderer& r = MakeRenderer(c.name, c.at);
        // Small parts keep the distances clear: "BehindFar" at 4 units must not reach into the 3
        // unit zone through its own size.
        r.size = {0.2f, 0.2f, 0.2f};
        parts.push_back(&r);
    }
    CullingSystemSingleton& s = Service();
    s.useCullingGroup = true;
    MakeComponent("Parts", [&](CullingSystemComponent& c) {
        for (auto* r : parts) c.listRenderers.emplace_back(r);
    });
    Frames(1);  // built in the frame step; the first evaluation reports every sphere
    ASSERT_TRUE(s.cullingGroupInitialized());
    EXPECT_EQ(s.cullingGroupSize(), 4);
    for (std::size_t i = 0; i < parts.size(); ++i) EXPECT_EQ(parts[i]->enabled(), cases[i].enabledAfter) << cases[i].name;

    // The camera comes 90 closer: "Far" is now 60 away and back on (spheres stay where they were).
    camera->transform().SetPosition({0, 0, 90});
    Frames(1);
    // The parts follow the order of the cases, so index 2 is "Far": 150 - 90 = 60, the distance at
    // which "Mid" was on.
    EXPECT_TRUE(parts[2]->enabled());

    // Disabling the service disposes the group; the next frame step builds it again.
    s.SetEnabled(false);
    EXPECT_FALSE(s.cullingGroupInitialized());
    // No frame has run since the service was disabled, so the group is released at once, while
    // building a new one waits for a frame step. The global count would also show a group that was
    // dropped without being disposed.
    EXPECT_EQ(Engine::CullingGroups::LiveCount(), 0);
    s.SetEnabled(true);
    Frames(1);
    EXPECT_TRUE(s.cullingGroupInitialized());
    EXPECT_EQ(Engine::CullingGroups::LiveCount(), 1);
}

TEST_F(CullingTest, ParticleSystemsPauseOutOfViewAndPlayAgainInIt) {
    Orthographic();
    auto& o = world().CreateObject("Smoke");
    o.transform().SetPosition({20, 0, 10});
    auto& ps = o.AddComponent<Engine::ParticleSystem>();
    o.AddComponent<Engine::ParticleSystemRenderer>();
    ps.Play();
    MakeComponent("Parts", [&](CullingSystemComponent& c) { c.listEfx = {Ref<Engine::ParticleSystem>(&ps)}; });
    Frames(1);
    EXPECT_TRUE(ps.isPaused());
    // Read after the pause, so the two frames out of view must not add another Play call.
    const int plays = ps.playCount();
    Frames(2);
    EXPECT_EQ(ps.playCount(), plays);
    o.transform().SetPosition({0, 0, 10});
    Frames(1);
    EXPECT_FALSE(ps.isPaused());
    EXPECT_TRUE(ps.isPlaying());
}

TEST_F(CullingTest, DisablingAComponentDuringTeardownMakesNoNewService) {
    Engine::Renderer& r = MakeRenderer("R", {0, 0, 10});
    auto& c = MakeComponent("Parts", [&](CullingSystemComponent& k) { k.listRenderers = {Ref<Engine::Renderer>(&r)}; });
    Frames(1);
    // The component is still enabled and holds its list when the service goes. Its later disable
    // step must cope with having nothing to unregister from.
    Engine::Destroy(Service().gameObject());
    Frames(1);
    EXPECT_FALSE(CullingSystemSingleton::IsInstanceValid());
    c.SetEnabled(false);
    EXPECT_FALSE(CullingSystemSingleton::IsInstanceValid());
    // A second check by object name, which would also find a service object that was made anew.
    EXPECT_EQ(world().FindObject("CullingSystemSingleton"), nullptr);
}

// The component lists one renderer once and another twice, to tell distinct parts from references:
// two parts are culled, while the doubled one has a count of 2.
TEST_F(CullingTest, DestroyedPartsAndComponentsLeaveTheServiceClean) {
    Orthographic();
    Engine::Renderer& gone = MakeRenderer("Gone", {20, 0, 10});
    Engine::Renderer& kept = MakeRenderer("Kept", {20, 0, 10});
    auto& c = MakeComponent("Parts", [&](CullingSystemComponent& k) {
        k.listRenderers = {Ref<Engine::Renderer>(&gone), Ref<Engine::Renderer>(&kept), Ref<Engine::Renderer>(&kept)};
    });
    Frames(1);
    EXPECT_EQ(Service().culledCount(), 2);
    EXPECT_EQ(Service().ReferenceCount(kept), 2);  // listed twice by one component
    Engine::Destroy(gone.gameObject());
    Frames(1);
    // The destroyed renderer is still in the component's list, so the merge is run again to show
    // that it drops out of both the merged list and the culled set.
    Service().MarkDirty();
    Frames(1);
    EXPECT_EQ(Service().aggregatedRenderers().size(), 1u);
    EXPECT_EQ(Service().culledCount(), 1);
    Engine::Destroy(c.gameObject());  // its disable step unregisters it
    Frames(2);
    // The component has been destroyed by now, so just its address is used as the key. Both of its
    // references to the doubled renderer were released together, from 2 to 0.
    EXPECT_FALSE(Service().IsRegistered(&c));
    EXPECT_EQ(Service().ReferenceCount(kept), 0);
    EXPECT_TRUE(Service().aggregatedRenderers().empty());
}

TEST_F(CullingTest, BatchRulesForInputCountsAndIndexes) {
    struct Case {
        int requested, total, count;
    };
    // A request of zero or less means the whole list, a larger one is cut to the total (50 of 40
    // gives 40), and an empty list gives 0.
    for (const Case c : {Case{32, 40, 32}, Case{0, 40, 40}, Case{-1, 5, 5}, Case{50, 40, 40}, Case{3, 0, 0}})
        EXPECT_EQ(CullingSystem::NormalizeProcessCount(c.requested, c.total), c.count) << c.requested << "/" << c.total;
    // A cursor at or past the end, or below zero, restarts at 0; the last valid index, 4 of 5, is
    // kept.
    EXPECT_EQ(CullingSystem::NormalizeIndex(5, 5), 0);
    EXPECT_EQ(CullingSystem::NormalizeIndex(-1, 5), 0);
    EXPECT_EQ(CullingSystem::NormalizeIndex(4, 5), 4);
    CulledSet set;
    std::vector<Ref<Engine::Renderer>> none;
    Engine::Plane planes[6];
    // The result is the cursor for the next call. An empty list gives 0 even though the start was
    // 3, so a stale cursor does not survive a list that has shrunk to nothing.
    EXPECT_EQ(CullingSystem::UpdateRendererVisibility(planes, 6, none, set, 3, 2), 0);
    EXPECT_EQ(CullingSystem::UpdateRendererVisibility(nullptr, 0, {Ref<Engine::Renderer>()}, set, 0, 1), 0);
    // A missing entry still counts against the budget.
    EXPECT_EQ(CullingSystem::UpdateRendererVisibility(planes, 6, {Ref<Engine::Renderer>(), Ref<Engine::Renderer>()}, set, 1, 1), 0);
}

}  // namespace
