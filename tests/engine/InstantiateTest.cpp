/*
 * Exercises copying of scene objects, templates and single components with Instantiate, looking at
 * the copied object graph and at the lifecycle steps the copy runs. Tests build their source
 * inside LoadScene's callback, copy it, then compare pointers and field values or read the
 * Journal, a shared list of "name.step" lines that keeps growing until it is cleared. An active
 * copy has its OnCreate and OnActivated lines in the Journal when Instantiate returns, while
 * OnStart and Tick need a frame, so the tests mix direct checks with calls to Frames.
 */
#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "tests/engine/fixtures/SceneTestTypes.h"

using namespace Engine;
using namespace SceneTest;
using TestSupport::Journal;

namespace {

class InstantiateTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        SceneManager::Main().SetAssetsRoot(FixtureAssets());
    }
    // Dereferences the child without a check, so index i must name an existing child.
    static GameObject& ChildOf(const GameObject& o, int i) { return o.transform().GetChild(i)->gameObject(); }
};

TEST_F(InstantiateTest, RemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
    // These outlive the build callback, so the checks below can compare the copy with the very
    // objects it was made from.
    GameObject *root = nullptr, *child = nullptr, *outside = nullptr;
    LoadScene("S", [&](Scene& s) {
        outside = &s.CreateObject("Outside");
        outside->AddComponent<Health>().hp = 3;
        root = &s.CreateObject("Root");
        child = &s.CreateObject("Child", root);
        child->AddComponent<Health>().hp = 4;
        child->transform().SetLocalPosition(Vector3(1, 2, 3));
        child->SetActive(false);
        root->SetTag("Player");
        root->SetLayer(4);
        auto& l = root->AddComponent<Linker>();
        // The links cover three cases: a target inside the copied tree, one outside it, and an
        // inside one held through the IDamageable interface.
        l.target = Ref<GameObject>(child);
        l.health = Ref<Health>(outside->GetComponent<Health>());
        l.victim = Ref<IDamageable>(child->GetComponent<Health>());
        // The list mixes both kinds, the root itself included, so each element has to be remapped
        // on its own and keep its position.
        l.group = {Ref<GameObject>(root), Ref<GameObject>(outside), Ref<GameObject>(child)};
        l.tuning = Resources::Load<Tuning>("Tuning");
    });
    Linker* source = root->GetComponent<Linker>();

    GameObject* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Root(Clone)");
    EXPECT_EQ(copy->tag(), "Player");
    EXPECT_EQ(copy->layer(), 4);
    EXPECT_EQ(copy->scene(), root->scene());
    // With no parent given, the copy joins the source's scene as its last root object.
    EXPECT_EQ(copy->scene()->GetRootGameObjects().back(), copy);
    ASSERT_EQ(copy->transform().childCount(), 1);
    GameObject& copyChild = ChildOf(*copy, 0);
    EXPECT_EQ(copyChild.name(), "Child");
    EXPECT_FALSE(copyChild.activeSelf());
    EXPECT_TRUE(copyChild.transform().localPosition().Equals(Vector3(1, 2, 3)));
    EXPECT_EQ(copyChild.GetComponent<Health>()->hp, 4);

    auto* l = copy->GetComponent<Linker>();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->target.get(), &copyChild);
    EXPECT_EQ(l->health.get(), outside->GetComponent<Health>());
    // The reference is typed by interface, so the cast brings it back to Health before the two
    // pointers are compared.
    EXPECT_EQ(dynamic_cast<Health*>(l->victim.get()), copyChild.GetComponent<Health>());
    ASSERT_EQ(l->group.size(), 3u);
    EXPECT_EQ(l->group[0].get(), copy);
    EXPECT_EQ(l->group[1].get(), outside);
    EXPECT_EQ(l->group[2].get(), &copyChild);
    // An asset is shared: source and copy hold the same Tuning pointer.
    EXPECT_EQ(l->tuning.get(), source->tuning.get());
    // One Instantiate costs one write on the source and one read on the copy.
    EXPECT_EQ(source->writes, 1);
    EXPECT_EQ(l->reads, 1);
    EXPECT_EQ(source->target.get(), child);  // the source is untouched
}

TEST_F(InstantiateTest, CopyRunsOneSortedBatchAndStartsBeforeItsFirstTick) {
    GameObject* src = nullptr;
    LoadScene("S", [&](Scene& s) {
        src = &s.CreateObject("Src");
        src->AddComponent<Rec>();
        s.CreateObject("Early", src).AddComponent<EarlyRec>();
        s.CreateObject("Late", src).AddComponent<Rec>();
        auto& off = s.CreateObject("Off", src);
        off.AddComponent<Rec>();
        off.SetActive(false);
    });
    // Lets the source pass its own OnStart first, so that later start lines can only come from the
    // copy.
    Frames(1);
    Journal().clear();

    Instantiate(*src);
    // Execution order first, then scene order, as one batch (not object by object as they are made).
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.OnCreate", "Early.OnActivated", "Src(Clone).OnCreate",
                                                   "Src(Clone).OnActivated", "Late.OnCreate", "Late.OnActivated"}));
    Journal().clear();
    Frames(1);
    // Only the copied root gets the "(Clone)" suffix, so the names Early and Late show up once for
    // the source and once for the copy. All three starts precede the first Tick, both Early
    // components tick ahead of the rest, and the Off object adds no line because its copy is
    // inactive too.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Early.OnStart", "Src(Clone).OnStart", "Late.OnStart", "Early.Tick",
                                                   "Early.Tick", "Src.Tick", "Late.Tick", "Src(Clone).Tick",
                                                   "Late.Tick"}));
}

TEST_F(InstantiateTest, TemplateCopiesAreLiveAndTheTemplateStaysInert) {
    LoadScene("S", [](Scene&) {});
    Asset<GameObject> prefab = Resources::LoadPrefab("Enemy");
    ASSERT_TRUE(prefab);

    GameObject* e = Instantiate(prefab);
    ASSERT_NE(e, nullptr);
    EXPECT_FALSE(e->isTemplate());
    EXPECT_EQ(e->scene(), world().ActiveScene());
    // The Journal is not cleared beforehand, so this also shows that loading the prefab ran no
    // step on the template.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Enemy(Clone).OnCreate", "Enemy(Clone).OnActivated"}));
    auto* l = e->GetComponent<Linker>();
    EXPECT_EQ(l->target.get(), &ChildOf(*e, 0));
    EXPECT_EQ(dynamic_cast<Health*>(l->victim.get()), e->GetComponent<Health>());
    EXPECT_EQ(l->tuning.get(), prefab->GetComponent<Linker>()->tuning.get());

    // A write to the copy must not reach the template, whose hp stays at 30 and serves the next
    // copy below.
    e->GetComponent<Health>()->hp = 1;
    EXPECT_EQ(prefab->GetComponent<Health>()->hp, 30);
    Journal().clear();
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Enemy(Clone).OnStart", "Enemy(Clone).Tick"}));

    // The component form returns the copy's component.
    Health* h = Instantiate(*prefab->GetComponent<Health>());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->gameObject().name(), "Enemy(Clone)");
    EXPECT_NE(&h->gameObject(), e);
    EXPECT_EQ(h->hp, 30);
}

TEST_F(InstantiateTest, TheParentDecidesSceneActivityAndTemplateness) {
    GameObject *src = nullptr, *holder = nullptr, *hidden = nullptr;
    LoadScene("A", [&](Scene& s) {
        src = &s.CreateObject("Src");
        src->AddComponent<Rec>();
        // Two components of one type, told apart by hp, let the end of the test check which of
        // them was copied.
        src->AddComponent<Health>().hp = 1;
        src->AddComponent<Health>().hp = 2;
    });
    LoadScene(
        "B",
        [&](Scene& s) {
            holder = &s.CreateObject("Holder");
            hidden = &s.CreateObject("Hidden");
            hidden->SetActive(false);
        },
        LoadMode::Additive);
    // A stays active after the additive load and also holds the source, so a copy that lands in B
    // can only have got its scene from the parent.
    ASSERT_EQ(world().ActiveScene()->name(), "A");
    Journal().clear();

    GameObject* a = Instantiate(*src, &holder->transform());
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scene()->name(), "B");
    EXPECT_EQ(a->transform().parent(), &holder->transform());
    // One Rec gives two lines, OnCreate and OnActivated.
    EXPECT_EQ(Journal().size(), 2u);

    // Under an inactive parent the copy waits for activation.
    Journal().clear();
    GameObject* b = Instantiate(*src, &hidden->transform());
    EXPECT_TRUE(Journal().empty());
    // Activating the parent runs the waiting steps inside this call, with no frame in between.
    hidden->SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Src(Clone).OnCreate", "Src(Clone).OnActivated"}));
    EXPECT_EQ(b->scene()->name(), "B");

    // Under a template the copy is a template too.
    Journal().clear();
    GameObject& shelf = world().CreateTemplate("Shelf");
    GameObject* t = Instantiate(*src, &shelf.transform());
    EXPECT_TRUE(t->isTemplate());
    // A template belongs to no scene, and neither does a copy placed under it.
    EXPECT_EQ(t->scene(), nullptr);
    Frames(1);
    for (const std::string& line : Journal()) EXPECT_EQ(line.find("Shelf"), std::string::npos) << line;

    // The second Health of the source gives the second Health of the copy.
    Health* second = src->GetComponents<Health>()[1];
    Health* copied = Instantiate(*second);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->hp, 2);
    EXPECT_EQ(copied->gameObject().GetComponents<Health>()[1], copied);
}

TEST_F(InstantiateTest, DeadSourceGivesNull) {
    GameObject* src = nullptr;
    LoadScene("A", [&](Scene& s) { src = &s.CreateObject("Src"); });
    // No frame runs between this and the copy, so the test sees the state where the object is
    // already marked dead but its deferred destruction is still to come.
    Destroy(*src);
    EXPECT_EQ(Instantiate(*src), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "Instantiate: the object to copy has been destroyed."));
}

}  // namespace
