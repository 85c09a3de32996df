/*
 * Tests the engine-side records behind rendering and audio: materials, bounds, shader globals, tag
 * search, posed copies, one-shot sounds, culling and quality settings. The fixture builds a world,
 * registers the component types, installs the audio and culling systems and loads an empty scene;
 * tests then create objects and step time with Frames where a result appears only after a frame.
 * Expected numbers are worked out from simple geometry, such as a 90-degree camera at the origin.
 * Culling groups, shader globals and quality settings are reached through static calls, so they
 * are shared state rather than members of the world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSources.h"
#include "engine/audio/ClipAtPoint.h"
#include "engine/core/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/CullingGroup.h"
#include "engine/render/Frustum.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/TagSearch.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class RenderRecordsTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // The base set-up runs first, since the registrations and LoadScene below work on the
        // engine state it prepares.
        EngineTest::SetUp();
        RegisterRenderTypes(TypeRegistry::Main());
        RegisterAudioTypes(TypeRegistry::Main());
        AudioSources::Install();
        CullingGroups::Install();
        LoadScene("S", [](Scene&) {});
    }
    // A 90-degree camera at the origin looking along +Z, aspect 1, clip 0.3..1000.
    Camera& MakeCamera() {
        GameObject& o = world().CreateObject("Cam");
        o.SetTag("MainCamera");
        auto& cam = o.AddComponent<Camera>();
        cam.fieldOfView = 90;
        cam.SetAspect(1);
        return cam;
    }
};

TEST_F(RenderRecordsTest, MaterialInstanceIsMadeOnFirstAccessAndLeavesTheSharedOneAlone) {
    auto shared = std::make_shared<Material>();
    shared->name = "Bark";
    shared->EnableKeyword("_EMISSION");
    auto& r = world().CreateObject("Tree").AddComponent<MeshRenderer>();
    r.SetSharedMaterial(Asset<Material>(shared, "materials/Bark"));
    // Assigning a shared material does not make a copy; the first call to material() below does,
    // and later calls return that same copy.
    EXPECT_FALSE(r.hasMaterialInstance());

    const int tint = Shader::PropertyToID("_EmissionColor");
    EXPECT_EQ(tint, Shader::PropertyToID("_EmissionColor"));
    EXPECT_NE(tint, Shader::PropertyToID("_Color"));
    Material& m = r.material();
    EXPECT_EQ(&m, &r.material());
    EXPECT_EQ(m.name, "Bark (Instance)");
    EXPECT_TRUE(m.IsKeywordEnabled("_EMISSION"));
    m.DisableKeyword("_EMISSION");
    m.EnableKeyword("_GLOW");
    // Enabling a keyword twice must leave a single entry, which the comparison of shaderKeywords
    // below checks.
    m.EnableKeyword("_GLOW");
    m.SetColor(tint, Color{1, 0, 0, 1});
    // "_Color" set by name ends up in the material's color field, while other names are kept as
    // separate properties.
    m.SetColor("_Color", Color{0, 1, 0, 1});
    EXPECT_EQ(m.shaderKeywords, (std::vector<std::string>{"_GLOW"}));
    EXPECT_EQ(m.GetColor(tint).r, 1.0f);
    EXPECT_EQ(m.color.g, 1.0f);
    EXPECT_EQ(m.GetColor(Shader::PropertyToID("_Never")).a, 1.0f);  // white when never set
    // The edits above went to the copy: the shared material still has its keyword and has gained
    // no colour.
    EXPECT_TRUE(shared->IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(shared->HasColor(tint));

    r.SetSharedMaterial({});  // a new shared material drops the copy
    EXPECT_FALSE(r.hasMaterialInstance());
    // With no shared material set, the copy is made from the default one, so material() still
    // returns something usable.
    EXPECT_EQ(r.material().name, "Default-Material (Instance)");
}

TEST_F(RenderRecordsTest, RendererBoundsFollowTheWorldPlacement) {
    GameObject& parent = world().CreateObject("P");
    parent.transform().SetLocalScale({2, 2, 2});
    GameObject& o = world().CreateObject("R");
    o.transform().SetParent(&parent.transform(), false);
    o.transform().SetLocalPosition({1, 0, 0});
    o.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    auto& r = o.AddComponent<Renderer>();
    r.center = {0, 0, 1};
    r.size = {1, 2, 4};
    // The centre (0,0,1) turns to (1,0,0), the local offset adds (1,0,0), and the parent's scale
    // doubles the sum to x = 4.
    const Bounds b = r.bounds();
    // Scale 2 then a quarter turn about Y: the local z of 1 lands on world +x.
    EXPECT_NEAR(b.center.x, 2 + 2, 1e-4f);
    // Half the size is (0.5,1,2), doubled to (1,2,4). The quarter turn swaps x and z, so the world
    // box has extents (4,2,1).
    EXPECT_NEAR(b.extents.x, 4, 1e-4f);
    EXPECT_NEAR(b.extents.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.z, 1, 1e-4f);
}

TEST_F(RenderRecordsTest, GlobalShaderStoreKeepsCopiesAndFixesArrayLengthsOnFirstWrite) {
    EXPECT_EQ(Shader::GetGlobalFloat("_Unset"), 0.0f);
    EXPECT_TRUE(Shader::GetGlobalVectorArray("_Unset").empty());
    Shader::SetGlobalFloat("_Count", 2);
    EXPECT_EQ(Shader::GetGlobalFloat(Shader::PropertyToID("_Count")), 2.0f);
    std::vector<Vector4> four(4, Vector4(1, 1, 1, 1));
    // This first write fixes the length at 4. The later write of six values is cut to four, and
    // the write of one value replaces index 0 and leaves the other three.
    Shader::SetGlobalVectorArray("_Points", four);
    four[0] = Vector4(9, 9, 9, 9);  // the store holds a copy
    EXPECT_EQ(Shader::GetGlobalVectorArray("_Points")[0].x, 1.0f);
    Shader::SetGlobalVectorArray("_Points", std::vector<Vector4>(6, Vector4(5, 0, 0, 0)));
    ASSERT_EQ(Shader::GetGlobalVectorArray("_Points").size(), 4u);
    EXPECT_EQ(Shader::GetGlobalVectorArray("_Points")[3].x, 5.0f);
    Shader::SetGlobalVectorArray("_Points", {Vector4(7, 0, 0, 0)});  // shorter: the rest stays
    EXPECT_EQ(Shader::GetGlobalVectorArray("_Points")[0].x, 7.0f);
    EXPECT_EQ(Shader::GetGlobalVectorArray("_Points")[1].x, 5.0f);
}

TEST_F(RenderRecordsTest, TagSearchFindsActiveLiveObjectsOnly) {
    GameObject& a = world().CreateObject("A");
    GameObject& b = world().CreateObject("B");
    GameObject& hidden = world().CreateObject("Hidden");
    GameObject& child = world().CreateObject("Child");
    GameObject& dead = world().CreateObject("Dead");
    // All five carry the tag, so whatever is missing from the result was left out for its state.
    // The child is active itself but sits under an inactive parent, and no frame runs after
    // Destroy, so a destroyed object must drop out at once.
    for (GameObject* o : {&a, &b, &hidden, &child, &dead}) o->SetTag("Player");
    child.transform().SetParent(&hidden.transform());
    hidden.SetActive(false);
    Destroy(dead);
    EXPECT_EQ(FindGameObjectsWithTag("Player"), (std::vector<GameObject*>{&a, &b}));
    EXPECT_EQ(FindWithTag("Player"), &a);
    EXPECT_EQ(FindWithTag("Nobody"), nullptr);
    // The overload that fills a caller's vector clears it first, even when nothing matches;
    // otherwise the old entry would look like a result.
    std::vector<GameObject*> reused{&hidden};
    FindGameObjectsWithTag("Nobody", reused);
    EXPECT_TRUE(reused.empty());
}

// The tag index answers what a walk over the world answers, in the walk's order, through
// re-parenting, sibling moves, tag changes, the persistent set, templates and many holders.
TEST_F(RenderRecordsTest, TagSearchAnswersInTheWalksOrder) {
    // The reference answer: it reads the tag of every object visited and does not use the index,
    // so a stale index cannot hide in both sides of the comparison.
    auto walk = [&](std::string_view tag) {
        std::vector<GameObject*> out;
        world().ForEachObject([&](GameObject& o) {
            if (o.CompareTag(tag)) out.push_back(&o);
        });
        return out;
    };
    // Compares the list and the single-object search with the walk, order included. The step name
    // is added to any failure, since the same lines run after each change.
    auto check = [&](const char* step) {
        SCOPED_TRACE(step);
        for (std::string_view tag : {"Player", "Enemy", "Untagged"}) {
            const std::vector<GameObject*> expected = walk(tag);
            EXPECT_EQ(FindGameObjectsWithTag(tag), expected) << tag;
            EXPECT_EQ(FindWithTag(tag), expected.empty() ? nullptr : expected.front()) << tag;
        }
    };
    GameObject& root = world().CreateObject("Root");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 4; ++i) {
        GameObject& k = world().CreateObject("Kid" + std::to_string(i));
        k.transform().SetParent(&root.transform());
        k.SetTag(i % 2 ? "Player" : "Enemy");
        kids.push_back(&k);
    }
    GameObject& loose = world().CreateObject("Loose");
    loose.SetTag("Player");
    root.SetTag("Player");
    check("children in order");
    // Both moves change the order of the walk without touching a tag, so an index that reacted
    // only to tag changes would now answer in the old order.
    kids[3]->transform().SetSiblingIndex(0);
    kids[1]->transform().SetParent(&kids[2]->transform());
    check("moved");
    GameObject& kept = world().CreateObject("Kept");
    kept.SetTag("Player");
    // Whether the walk visits persistent objects and templates is up to ForEachObject; the search
    // has to agree with it either way.
    world().DontDestroyOnLoad(kept);
    world().CreateTemplate("Template").SetTag("Player");
    check("persistent set and a template");
    kids[0]->SetTag("Player");
    // This child is already tagged "Enemy"; setting the same tag again must not list it twice.
    kids[2]->SetTag("Enemy");
    loose.SetTag("Untagged");
    check("tags changed");
    std::vector<GameObject*> many;
    for (int i = 0; i < 40; ++i) {
        GameObject& o = world().CreateObject("Many" + std::to_string(i));
        o.SetTag("Enemy");
        // Every third object goes under one of the four children and the others stay at the root,
        // so the order of creation is no longer the order of the walk.
        if (i % 3 == 0) o.transform().SetParent(&kids[i % 4]->transform());
        many.push_back(&o);
    }
    check("many holders");
    for (GameObject* o : many) Destroy(*o);
    // A frame passes first, so the comparison is made after the destroyed objects have been
    // processed.
    Frames(1);
    check("many gone");
}

// Records the world position at the moment OnCreate runs. The field is static because the copy is
// created inside Instantiate and cannot be reached from the test until that call returns.
struct PoseProbe : Component {
    static constexpr const char* kTypeName = "PoseProbe";
    static inline Vector3 seen;
    void OnCreate() override { seen = transform().position(); }
};

TEST_F(RenderRecordsTest, InstantiateWithPoseAndParentPlacesTheCopyBeforeItsFirstStep) {
    RegisterComponent<PoseProbe>(TypeRegistry::Main());
    GameObject& tmpl = world().CreateTemplate("Tuft");
    tmpl.AddComponent<PoseProbe>();
    tmpl.transform().SetLocalPosition({50, 50, 50});
    GameObject& ground = world().CreateObject("Ground");
    ground.transform().SetLocalPosition({10, 0, 0});
    // The position is in world space: under a parent at (10,0,0), the point (11,0,2) becomes the
    // local (1,0,2), and the template's own (50,50,50) is not used. The probe reading x = 11 shows
    // that the pose was in place before OnCreate; placing the copy afterwards would have left
    // another value there.
    GameObject* copy = Instantiate(tmpl, Vector3(11, 0, 2), Quaternion::Euler(0, 30, 0), &ground.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &ground.transform());
    EXPECT_NEAR(PoseProbe::seen.x, 11, 1e-4f);
    EXPECT_NEAR(copy->transform().localPosition().x, 1, 1e-4f);
    EXPECT_NEAR(copy->transform().localPosition().z, 2, 1e-4f);
    EXPECT_NEAR(copy->transform().rotation().eulerAngles().y, 30, 1e-3f);
    // An empty asset gives a null result instead of a copy, so callers have to check for it.
    EXPECT_EQ(Instantiate(Asset<GameObject>(), Vector3::zero, Quaternion::identity), nullptr);
}

TEST_F(RenderRecordsTest, ClipAtPointPlaysOnceThereAndCleansUp) {
    Frames(1);
    AudioSource* s = PlayClipAtPoint(AudioClip::Create("pop", 0.5f), Vector3(1, 2, 3), 0.25f);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->volume(), 0.25f);
    EXPECT_EQ(s->spatialBlend(), 1.0f);
    EXPECT_EQ(s->transform().position().y, 2.0f);
    // A Ref can be asked whether its object is still alive. The raw pointer s cannot, and must not
    // be used once the holder is gone.
    Ref<GameObject> holder(&s->gameObject());
    // The 0.5 second clip has to be unfinished after 20 frames, and finished and cleaned up after
    // 40. The counts depend on the fixture's frame step.
    Frames(20);
    EXPECT_TRUE(holder.alive());
    Frames(20);
    EXPECT_FALSE(holder.alive());
    // Clearing the log first ties the error below to the call with the null clip.
    log->Clear();
    EXPECT_EQ(PlayClipAtPoint({}, Vector3::zero), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "PlayClipAtPoint was called with a null AudioClip."));
}

TEST_F(RenderRecordsTest, FrustumPlanesComeInOrderAndTheBoxTestMatchesTheView) {
    Camera& cam = MakeCamera();
    Plane planes[6];
    GeometryUtility::CalculateFrustumPlanes(cam, planes);
    const float k = std::sqrt(0.5f);
    struct Expected { Vector3 normal; float distance; };
    // The order is left, right, bottom, top, near, far. Normals point inward, so a point p is
    // inside when dot(normal, p) + distance is not negative: the near plane gives z - 0.3 and the
    // far plane 1000 - z. With a 90-degree view the side planes lie at 45 degrees, hence two equal
    // components of sqrt(0.5).
    const Expected expected[6] = {{{k, 0, k}, 0}, {{-k, 0, k}, 0}, {{0, k, k}, 0}, {{0, -k, k}, 0},
                                  {{0, 0, 1}, -0.3f}, {{0, 0, -1}, 1000}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(planes[i].normal.x, expected[i].normal.x, 1e-5f) << i;
        EXPECT_NEAR(planes[i].normal.y, expected[i].normal.y, 1e-5f) << i;
        EXPECT_NEAR(planes[i].normal.z, expected[i].normal.z, 1e-5f) << i;
        EXPECT_NEAR(planes[i].distance, expected[i].distance, 1e-3f) << i;
    }
    struct Case { Vector3 center; Vector3 extents; bool inside; };
    // A box fails when even its best corner is outside one plane. For the right plane that corner
    // is x = 12, z = 11 in the third case, which is outside as x exceeds z, and x = 9.5, z = 11 in
    // the fourth, which is inside. The far case starts at z = 1000.5, and the last box ends at
    // 0.1, short of the near plane at 0.3.
    const Case cases[] = {
        {{0, 0, 10}, {1, 1, 1}, true},      // in front
        {{0, 0, -10}, {1, 1, 1}, false},    // behind
        {{13, 0, 10}, {1, 1, 1}, false},    // right of the 45-degree edge
        {{10.5f, 0, 10}, {1, 1, 1}, true},  // crossing it
        {{0, 0, 1001.5f}, {1, 1, 1}, false},  // beyond the far plane
        {{0, 0, 0}, {0.1f, 0.1f, 0.1f}, false},  // inside the near gap only
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeometryUtility::TestPlanesAABB(planes, 6, Bounds{c.center, c.extents}), c.inside)
            << c.center.x << "," << c.center.z;

    cam.orthographic = true;
    // The size is half the view height, and with aspect 1 also half the width, so the edge is at x
    // = 5. The box at 5.5 starts at 4.5 and crosses it, while the one at 6.5 starts at 5.5 and
    // misses.
    cam.orthographicSize = 5;
    GeometryUtility::CalculateFrustumPlanes(cam, planes);
    EXPECT_TRUE(GeometryUtility::TestPlanesAABB(planes, 6, Bounds{{5.5f, 0, 50}, {1, 1, 1}}));
    EXPECT_FALSE(GeometryUtility::TestPlanesAABB(planes, 6, Bounds{{6.5f, 0, 50}, {1, 1, 1}}));
}

struct GroupOwner : Component {
    static constexpr const char* kTypeName = "GroupOwner";
    std::vector<CullingGroupEvent> events;
};

TEST_F(RenderRecordsTest, CullingGroupReportsEverySphereFirstThenOnlyChanges) {
    Camera& cam = MakeCamera();
    auto& owner = world().CreateObject("Owner").AddComponent<GroupOwner>();
    CullingGroup group;
    group.SetTargetCamera(&cam);
    group.SetBoundingSpheres({{{0, 0, 10}, 1}, {{0, 0, -10}, 1}, {{0, 0, 130}, 1}});
    // Sorted, the limits are 20, 50, 100 and 200, and currentDistance is the index of the band.
    // Sphere 0 has its surface 9 units away, below 20, so it is in band 0.
    group.SetBoundingDistances({50, 20, 100, 200});  // sorted by the group
    group.SetDistanceReferencePoint(&cam.transform());
    group.SetStateChangedCallback(owner, [&owner](const CullingGroupEvent& e) { owner.events.push_back(e); });

    Frames(1);
    // The first pass reports all three spheres, including the one that is not visible, so the
    // owner starts with a complete picture.
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_TRUE(owner.events[0].isVisible);
    EXPECT_EQ(owner.events[0].currentDistance, 0);
    EXPECT_FALSE(owner.events[1].isVisible);
    EXPECT_EQ(owner.events[2].currentDistance, 3);  // 129 to the surface: between 100 and 200
    EXPECT_TRUE(group.IsVisible(2));

    owner.events.clear();
    Frames(2);
    EXPECT_TRUE(owner.events.empty());
    // The half turn flips the visibility of all three spheres, hence three events. The camera has
    // not moved, so the distances stay and the previous band of sphere 2 is still 3.
    cam.transform().SetLocalRotation(Quaternion::Euler(0, 180, 0));  // now sphere 1 is in view
    Frames(1);
    ASSERT_EQ(owner.events.size(), 3u);
    EXPECT_TRUE(owner.events[0].hasBecomeInvisible());
    EXPECT_TRUE(owner.events[1].hasBecomeVisible());
    EXPECT_EQ(owner.events[2].previousDistance, 3);

    // The callback is bound to its owner; a dead owner gets nothing.
    owner.events.clear();
    group.SetBoundingSphereCount(1);
    // From here on owner refers to a destroyed component, so its events are not read again. The
    // group does not die with its owner and counts as live until Dispose.
    Destroy(owner);
    Frames(1);
    EXPECT_EQ(CullingGroups::LiveCount(), 1);
    group.Dispose();
    EXPECT_EQ(CullingGroups::LiveCount(), 0);
    EXPECT_EQ(group.boundingSphereCount(), 0);
}

TEST_F(RenderRecordsTest, ACallbackMayDisposeOrDestroyItsGroupMidPass) {
    Camera& cam = MakeCamera();
    auto& owner = world().CreateObject("Owner").AddComponent<GroupOwner>();
    // Held by pointer so that the callback can destroy the group while the group is calling it.
    auto group = std::make_unique<CullingGroup>();
    group->SetTargetCamera(&cam);
    group->SetBoundingSpheres(std::vector<BoundingSphere>(5, {{0, 0, 10}, 1}));
    int calls = 0;
    // Five spheres would give five reports in the first pass. Calls stopping at 2 shows that the
    // pass looks whether its group still exists after each callback before going on to the next
    // sphere.
    group->SetStateChangedCallback(owner, [&](const CullingGroupEvent&) {
        if (++calls == 2) group.reset();  // destroys the group inside its own pass
    });
    Frames(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(CullingGroups::LiveCount(), 0);

    // Replacing the spheres inside the pass ends it; the next frame reports every new sphere.
    CullingGroup other;
    other.SetTargetCamera(&cam);
    other.SetBoundingSpheres(std::vector<BoundingSphere>(4, {{0, 0, 10}, 1}));
    std::vector<int> seen;
    other.SetStateChangedCallback(owner, [&](const CullingGroupEvent& e) {
        seen.push_back(e.index);
        // The size check makes the replacement happen once; without it, reports about the new
        // spheres would replace them again.
        if (seen.size() == 1) other.SetBoundingSpheres(std::vector<BoundingSphere>(2, {{0, 0, -10}, 1}));
    });
    Frames(1);
    EXPECT_EQ(seen, (std::vector<int>{0}));
    Frames(1);
    // The first 0 is the old sphere from the interrupted pass. The 0 and 1 after it are the two
    // new spheres, reported as if for the first time although they are behind the camera.
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1}));
    EXPECT_FALSE(other.IsVisible(0));
}

TEST_F(RenderRecordsTest, QualityLevelsClampAndPipelinesResolve) {
    EXPECT_EQ(QualitySettings::names(), (std::vector<std::string>{"Low", "Medium", "High"}));
    struct Case { int asked; int level; };
    // Out-of-range levels are clamped to the ends of the name list: 7 becomes 2 and -1 becomes 0.
    // The in-range case comes last because the checks below need level 1, "Medium", to be current.
    for (const Case c : {Case{7, 2}, Case{-1, 0}, Case{1, 1}}) {
        QualitySettings::SetQualityLevel(c.asked, true);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.level) << c.asked;
    }
    EXPECT_TRUE(QualitySettings::lastChangeAppliedExpensiveChanges());
    EXPECT_EQ(QualitySettings::currentName(), "Medium");
    auto urp = std::make_shared<RenderPipelineAsset>();
    urp->name = "URP-Medium";
    EXPECT_FALSE(GraphicsSettings::currentRenderPipeline());
    GraphicsSettings::SetDefaultRenderPipeline(Asset<RenderPipelineAsset>(urp, "p"));
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline().get(), urp.get());
    auto own = std::make_shared<RenderPipelineAsset>();
    // This pipeline belongs to the current level and takes precedence over the default. Level 0
    // has none of its own, so switching to it below brings the default back.
    QualitySettings::SetRenderPipeline(Asset<RenderPipelineAsset>(own, "q"));
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline().get(), own.get());
    QualitySettings::SetQualityLevel(0, false);
    EXPECT_EQ(GraphicsSettings::currentRenderPipeline().get(), urp.get());
    EXPECT_FALSE(QualitySettings::lastChangeAppliedExpensiveChanges());
    // The count is limited to 4, so 9 is stored as 4.
    QualitySettings::SetVSyncCount(9);
    EXPECT_EQ(QualitySettings::vSyncCount(), 4);
    // With no names left there is no entry for the current level, and the name falls back to
    // "Default".
    QualitySettings::SetNames({});
    EXPECT_EQ(QualitySettings::currentName(), "Default");
}

}  // namespace
