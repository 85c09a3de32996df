/*
 * Checks that scene, prefab and data files turn into live objects, that a loaded scene writes back
 * to identical text, and that broken input is reported precisely. Tests either load a fixture by
 * name through the scene manager and resources, or pass text straight to SceneFile::LoadText with
 * a scene they began themselves. Such a scene becomes live only when it is activated, and a failed
 * one is discarded. The last test skips files and runs the field table directly under the record
 * profile.
 */
#include <gtest/gtest.h>

#include "engine/scene/Resources.h"
#include "engine/scene/SceneFile.h"
#include "tests/engine/fixtures/SceneTestTypes.h"

using namespace Engine;
using namespace SceneTest;
using TestSupport::Journal;

namespace {

class SceneFileTest : public TestSupport::EngineTest {
protected:
    // The types are registered and the assets folder set before any load, because files name their
    // components by type and are found by relative path.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterTestTypes();
        SceneManager::Main().SetAssetsRoot(FixtureAssets());
    }

    Scene& LoadFile(const std::string& name) {
        // The build list is replaced by this one scene before the load asks for it.
        SceneManager::Main().SetBuildList({name});
        Scene* s = SceneManager::Main().LoadNow(name);
        // Throws rather than returning null, so the test fails with the scene's name instead of
        // crashing on the reference.
        if (!s) throw std::runtime_error("scene " + name + " did not load");
        return *s;
    }

    // "World/Hero" from the roots of `scene`.
    static GameObject* At(const Scene& scene, const std::string& path) {
        // Without a slash, `find` gives npos and `substr` takes the whole path as the root's name.
        const auto slash = path.find('/');
        const std::string first = path.substr(0, slash);
        for (GameObject* r : scene.GetRootGameObjects()) {
            // The first root with the right name decides the result; a later root of the same name
            // isn't searched.
            if (r->name() != first) continue;
            if (slash == std::string::npos) return r;
            Transform* t = &r->transform();
            std::string rest = path.substr(slash + 1);
            // Goes down one name at a time. For "World/Squad/Leader" the rest is "Squad/Leader":
            // Find("Squad") is followed by Find("Leader"), and the missing slash ends the loop. A
            // name that isn't found leaves `t` null, which ends it too.
            while (t) {
                const auto s = rest.find('/');
                t = t->Find(rest.substr(0, s));
                if (s == std::string::npos) break;
                rest = rest.substr(s + 1);
            }
            return t ? &t->gameObject() : nullptr;
        }
        return nullptr;
    }

    static std::vector<const GameObject*> Roots(const Scene& scene, const Scene& kept) {
        std::vector<const GameObject*> out(scene.GetRootGameObjects().begin(), scene.GetRootGameObjects().end());
        // A kept object leaves its scene's roots, so it is added by hand. Taking just the last one
        // keeps the list to a single kept object even after a second load has added another. The
        // persistent set must not be empty here, since back() needs an element.
        out.push_back(kept.GetRootGameObjects().back());
        return out;
    }
};

TEST_F(SceneFileTest, LoadsObjectsHierarchyComponentsAndFields) {
    Scene& scene = LoadFile("RoundTrip");
    ASSERT_EQ(world().ActiveScene(), &scene);
    std::vector<std::string> roots;
    for (GameObject* r : scene.GetRootGameObjects()) roots.push_back(r->name());
    // Roots keep the order of the file. "Keeper" comes from the same file but isn't listed,
    // because it moved to the persistent set.
    EXPECT_EQ(roots, (std::vector<std::string>{"World", "Enemy A", "Watcher"}));

    GameObject* worldObj = At(scene, "World");
    ASSERT_NE(worldObj, nullptr);
    ASSERT_EQ(worldObj->transform().childCount(), 3);
    EXPECT_EQ(worldObj->transform().GetChild(0)->gameObject().name(), "Hero");
    EXPECT_EQ(worldObj->transform().GetChild(1)->gameObject().name(), "Hidden");
    EXPECT_EQ(worldObj->transform().GetChild(2)->gameObject().name(), "Squad");
    EXPECT_TRUE(worldObj->transform().localPosition().Equals(Vector3(1, 2, 3)));
    EXPECT_TRUE(worldObj->transform().localRotation() == Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(worldObj->transform().localScale().Equals(Vector3(2, 2, 2)));

    auto* k = worldObj->GetComponent<Kinds>();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->speed, 1.5f);
    EXPECT_EQ(k->count, -3);
    EXPECT_TRUE(k->flag);
    // The UTF-8 bytes of "é" are written as escapes. A hex escape swallows each hex digit after
    // it, which works here only because "l" isn't one.
    EXPECT_EQ(k->label, "h\xc3\xa9llo");
    EXPECT_EQ(k->mood, Mood::Angry);
    EXPECT_EQ(k->list, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(k->v4.Equals(Vector4(1, 2, 3, 4)));
    EXPECT_TRUE(k->rot == Quaternion::Euler(10, 20, 30));
    EXPECT_TRUE(k->tint.Equals(Color(1, 0.5f, 0.25f, 1)));
    ASSERT_EQ(k->curve.length(), 2);
    EXPECT_EQ(k->curve[1].inTangent, 2.0f);
    // JSON has no number for infinity, so the file form is the text "Infinity", and it has to come
    // back as a real infinity.
    EXPECT_TRUE(std::isinf(k->curve[1].outTangent));
    // Layer names become bits: Default is layer 0 and UI is layer 5, so the mask is 1 + 32 = 33.
    EXPECT_EQ(k->mask.value, (1 << 0) | (1 << 5));
    EXPECT_FALSE(worldObj->GetComponent<Marker>()->enabled());

    GameObject* hero = At(scene, "World/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->tag(), "Player");
    EXPECT_EQ(hero->layer(), 5);
    auto* boss = hero->GetComponent<BossHealth>();
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->hp, 99);  // base fields through the chained table
    EXPECT_EQ(boss->max, 100);
    EXPECT_EQ(boss->armor, 5);
    auto* link = hero->GetComponent<Linker>();
    EXPECT_EQ(link->target.get(), worldObj);
    // The hero has both a Health and a BossHealth, which is a Health as well, so the reference has
    // to name the component to reach the second.
    EXPECT_EQ(link->health.get(), boss);                                  // the named component
    EXPECT_EQ(dynamic_cast<Health*>(link->victim.get()), hero->GetComponent<Health>());  // first IDamageable
    ASSERT_EQ(link->group.size(), 3u);
    EXPECT_EQ(link->group[0].get(), worldObj);
    // A null entry keeps its place in the list, so the entry after it stays at index 2.
    EXPECT_FALSE(link->group[1].assigned());
    EXPECT_EQ(link->group[2].get(), At(scene, "World/Hidden"));
    // Equal addresses show that the field shares the cached asset instead of holding a copy of it.
    EXPECT_EQ(link->prefab.get(), Resources::LoadPrefab("Enemy").get());
    EXPECT_EQ(link->tuning.get(), Resources::Load<Tuning>("Tuning").get());
    EXPECT_EQ(link->reads, 1);

    // Kept objects joined the persistent set; the inactive object's component waits.
    GameObject* keeper = world().FindObject("Keeper");
    ASSERT_NE(keeper, nullptr);
    EXPECT_TRUE(keeper->scene()->isPersistentSet());
    const auto& j = Journal();
    // Both checks are needed: the kept object has been created, while the inactive one must not
    // have had its first lifecycle step yet.
    EXPECT_NE(std::find(j.begin(), j.end(), "Keeper.OnCreate"), j.end());
    EXPECT_EQ(std::find(j.begin(), j.end(), "Hidden.OnCreate"), j.end());
}

TEST_F(SceneFileTest, PrefabInstancesReadTheirPrefabWithOverridesAndOwnIds) {
    Scene& scene = LoadFile("RoundTrip");
    GameObject* enemy = At(scene, "Enemy A");
    GameObject* body = At(scene, "Enemy A/Body");
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(enemy->tag(), "Enemy");
    EXPECT_EQ(enemy->layer(), 4);
    EXPECT_TRUE(enemy->transform().localPosition().Equals(Vector3(5, 0, 0)));
    // An override replaces a single field, and the other fields of the same component keep the
    // prefab's values.
    EXPECT_EQ(enemy->GetComponent<Health>()->hp, 1);    // overridden
    EXPECT_EQ(enemy->GetComponent<Health>()->max, 30);  // from the prefab
    EXPECT_FALSE(body->GetComponent<Marker>()->enabled());
    // The prefab's own references point into this instance, not into the template.
    auto* link = enemy->GetComponent<Linker>();
    // A reference copied as it stands would lead to the template's Body and still look valid, so
    // the exact object is compared.
    EXPECT_EQ(link->target.get(), body);
    EXPECT_EQ(dynamic_cast<Health*>(link->victim.get()), enemy->GetComponent<Health>());
    EXPECT_FALSE(enemy->isTemplate());

    // Nested: Squad holds an Enemy instance with Squad's override; the scene reaches into both.
    GameObject* leader = At(scene, "World/Squad/Leader");
    ASSERT_NE(leader, nullptr);
    // The override belongs to Squad's file, not the scene's; the plain Enemy prefab says 30.
    EXPECT_EQ(leader->GetComponent<Health>()->hp, 50);
    EXPECT_EQ(At(scene, "World/Squad")->GetComponent<Linker>()->target.get(), At(scene, "World/Squad/Leader/Body"));
    auto* watcher = At(scene, "Watcher")->GetComponent<Linker>();
    // The scene's own references reach into two instances of the same prefab, so each has to find
    // its own copy of the object.
    EXPECT_EQ(watcher->target.get(), body);
    EXPECT_EQ(watcher->health.get(), leader->GetComponent<Health>());

    // The template is untouched.
    Asset<GameObject> prefab = Resources::LoadPrefab("Enemy");
    // Loading the instances must not write through to the shared template: hp is 30 here although
    // the instances read 1 and 50.
    EXPECT_EQ(prefab->GetComponent<Health>()->hp, 30);
    EXPECT_TRUE(prefab->GetComponent<Marker>() == nullptr);
    // Enabled in the template but disabled in "Enemy A", so that difference came from the scene's
    // override.
    EXPECT_TRUE(prefab->transform().GetChild(0)->gameObject().GetComponent<Marker>()->enabled());
}

TEST_F(SceneFileTest, WrittenSceneReadsBackToTheSameText) {
    Scene& scene = LoadFile("RoundTrip");
    // The kept object is passed along with the roots; otherwise the written text would lack it.
    const Serial::Json first = SceneFile::Write(Roots(scene, world().PersistentSet()));
    const std::string text = Serial::DumpCompact(first);

    // Codec forms, ids in depth-first order, the named component only where the first one is another.
    const Serial::Json& objects = first["objects"];
    // Floats keep a decimal point and integers don't, the enum and the mask are written as names,
    // and the rotation as three Euler angles. The infinite tangent becomes a text, since JSON
    // couldn't hold it as a number.
    EXPECT_EQ(Serial::DumpCompact(objects[0]["components"][0]["fields"]),
              R"({"speed":1.5,"count":-3,"flag":true,"label":"héllo","mood":"Angry","list":[1,2,3],"v2":[1.0,2.0],)"
              R"("v3":[1.0,2.0,3.0],"v4":[1.0,2.0,3.0,4.0],"rot":[10.0,20.0,30.0],"tint":[1.0,0.5,0.25,1.0],)"
              R"("curve":{"keys":[[0.0,0.0,0.0,0.0],[1.0,1.0,2.0,"Infinity"]]},"mask":["Default","UI"]})");
    // Ids are handed out depth first: World is 1, Hero 2 and Hidden 3, which gives the group [1,
    // null, 3]. "health" names BossHealth because the hero's first Health is the plain one, while
    // "victim" already points at the first match and needs no name.
    EXPECT_EQ(Serial::DumpCompact(objects[1]),
              R"({"id":"2","name":"Hero","tag":"Player","layer":"UI","active":true,"parent":"1",)"
              R"("position":[0.0,0.0,0.0],"rotation":[0.0,0.0,0.0],"scale":[1.0,1.0,1.0],"components":[)"
              R"({"type":"Health","enabled":true,"fields":{"hp":7,"max":10}},)"
              R"({"type":"BossHealth","enabled":true,"fields":{"hp":99,"max":100,"armor":5}},)"
              R"({"type":"Linker","enabled":true,"fields":{"target":{"ref":"1"},)"
              R"("health":{"ref":"2","component":"BossHealth"},"victim":{"ref":"2"},)"
              R"("group":[{"ref":"1"},null,{"ref":"3"}],"prefab":{"asset":"prefabs/Enemy"},)"
              R"("tuning":{"asset":"resources/Tuning"}}}]})");
    // Last because Roots appends the kept object after the scene's own roots.
    EXPECT_EQ(objects.back()["name"], "Keeper");
    EXPECT_EQ(objects.back()["keepAcrossLoads"], true);

    // The text is read into a second scene while the first stays loaded, so its ids must resolve
    // within the file being read and not against objects already in the world.
    Scene& again = world().BeginScene("Again");
    const Result<void> loaded = SceneFile::LoadText(again, text, "scenes/Again.json");
    // The message is streamed so that a failed load shows its reason in the test output.
    ASSERT_TRUE(loaded) << loaded.error();
    world().ActivateScene(again, LoadMode::Additive);
    // Identical text is a stricter check than comparing chosen fields: a member dropped or changed
    // on reading would show up as a difference.
    EXPECT_EQ(Serial::DumpCompact(SceneFile::Write(Roots(again, world().PersistentSet()))), text);
}

TEST_F(SceneFileTest, BrokenFilesNameFileObjectComponentAndMember) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Deliberately left open after the name: with() adds members and closes the object, the array
    // and the document.
    const std::string obj = R"({"objects": [{"id": "a", "name": "A", )";
    const auto with = [&](const std::string& members) { return obj + members + "}]}"; };
    // Wraps a component list for with(), so a case spells out just the component that is wrong.
    const auto comps = [&](const std::string& list) { return with("\"components\": [" + list + "]"); };
    // Each pair is a broken text and the message expected after the file name. The message narrows
    // from the object's path to the component, then the member with its index, then the reason. In
    // the first case the text is 13 characters long, so the fault is at column 14. A parent has to
    // come earlier in the file, even if it does exist later. A prefab that contains itself is
    // reported instead of being followed forever. Where HardTuning stands in for Tuning the value
    // is accepted, so the error falls on the prefab beside it.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"objects": [})", "not valid JSON (line 1, column 14)"},
        {R"({"objects": [], "version": 2})", "unknown member 'version'"},
        {R"({"objects": {}})", "objects: expected an array, found an object"},
        {with(R"("colour": "red")"), "object 'A': unknown member 'colour'"},
        {R"({"objects": [{"name": "A"}]})", "object 'A': missing member 'id'"},
        {R"({"objects": [{"id": "a", "name": "A"}, {"id": "a", "name": "B", "parent": "a"}]})",
         "object 'A/B': id 'a' is already used by 'A'"},
        {R"({"objects": [{"id": "b", "name": "B", "parent": "a"}, {"id": "a", "name": "A"}]})",
         "object 'B': parent 'a' is not an earlier object"},
        {with(R"("active": "yes")"), "object 'A': active: expected a boolean, found a text"},
        {with(R"("layer": "Lava")"), "object 'A': layer: unknown layer 'Lava'"},
        {with(R"("position": [1, 2])"), "object 'A': position: expected an array of 3 numbers, found 2 values"},
        {with(R"("rotation": [0, "90", 0])"), "object 'A': rotation[1]: expected a number, found a text"},
        {R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B", "parent": "a", "keepAcrossLoads": true}]})",
         "object 'A/B': keepAcrossLoads: only a root object is kept across loads"},
        {comps(R"({"type": "Jetpack"})"), "object 'A', component 'Jetpack': unknown component type"},
        {comps(R"({"type": "Transform"})"),
         "object 'A', component 'Transform': every object has one; give position, rotation and scale on the object"},
        {comps(R"({"enabled": true})"), "object 'A': components[0]: missing member 'type'"},
        {comps(R"({"type": "Health", "enable": true})"), "object 'A', component 'Health': unknown member 'enable'"},
        {comps(R"({"type": "Health", "fields": {"hp": "lots"}})"),
         "object 'A', component 'Health': hp: expected an integer, found a text"},
        {comps(R"({"type": "Health", "fields": {"hp": 1, "armour": 2}})"),
         "object 'A', component 'Health': unknown member 'armour' of Health"},
        {comps(R"({"type": "Kinds", "fields": {"mood": "Sad"}})"),
         "object 'A', component 'Kinds': mood: 'Sad' is not a member of Mood"},
        {comps(R"({"type": "Kinds", "fields": {"mask": ["UI", "Lava"]}})"),
         "object 'A', component 'Kinds': mask[1]: unknown layer 'Lava'"},
        {comps(R"({"type": "Kinds", "fields": {"tint": {"r": 1}}})"),
         "object 'A', component 'Kinds': tint: expected an array of 4 numbers, found an object"},
        {comps(R"({"type": "Linker", "fields": {"target": {"ref": "ghost"}}})"),
         "object 'A', component 'Linker': target: no object has id 'ghost'"},
        {comps(R"({"type": "Linker", "fields": {"group": [{"ref": "a"}, {"ref": "x"}]}})"),
         "object 'A', component 'Linker': group[1]: no object has id 'x'"},
        {comps(R"({"type": "Linker", "fields": {"target": {"ref": "a", "component": "Linker"}}})"),
         "object 'A', component 'Linker': target: a GameObject reference names no component"},
        {comps(R"({"type": "Linker", "fields": {"health": {"ref": "a", "component": "BossHealth"}}})"),
         "object 'A', component 'Linker': health: object 'A' has no component 'BossHealth'"},
        {comps(R"({"type": "Linker", "fields": {"health": {"ref": "a", "component": "Linker"}}})"),
         "object 'A', component 'Linker': health: component 'Linker' is not a Health"},
        {comps(R"({"type": "Linker", "fields": {"victim": {"ref": "a"}}})"),
         "object 'A', component 'Linker': victim: object 'A' has no component of type IDamageable"},
        {comps(R"({"type": "Linker", "fields": {"target": {"id": "a"}}})"),
         "object 'A', component 'Linker': target: unknown member 'id' of a reference"},
        {comps(R"({"type": "Linker", "fields": {"tuning": {"asset": "resources/Nope"}}})"),
         "object 'A', component 'Linker': tuning: resources/Nope.json: no such file"},
        {comps(R"({"type": "Linker", "fields": {"tuning": {"asset": "resources/BadTuning"}}})"),
         "object 'A', component 'Linker': tuning: resources/BadTuning.json, type 'Tuning': gravity: expected a number, "
         "found a text"},
        {comps(R"({"type": "Linker", "fields": {"tuning": {"asset": "resources/HardTuning"}, "prefab": {"asset": "resources/Tuning"}}})"),
         "object 'A', component 'Linker': prefab: resources/Tuning.json: holds a Tuning data asset, not an object"},
        {R"({"objects": [{"id": "g", "prefab": "Ghost"}]})", "object 'Ghost': prefab: prefabs/Ghost.json: no such file"},
        {R"({"objects": [{"id": "l", "prefab": "Loop"}]})",
         "object 'Loop': prefab: prefabs/Loop.json: object 'Loop/Loop': prefab: prefabs/Loop.json: the prefab contains "
         "itself"},
        {R"({"objects": [{"id": "e", "prefab": "Enemy", "overrides": [{"component": "Health", "fields": {"hp": "x"}}]}]})",
         "object 'Enemy', component 'Health': hp: expected an integer, found a text"},
        {R"({"objects": [{"id": "e", "prefab": "Enemy", "overrides": [{"object": "tail", "component": "Health"}]}]})",
         "object 'Enemy': overrides[0]: object 'tail' is not in the prefab"},
        {R"({"objects": [{"id": "e", "prefab": "Enemy", "overrides": [{"component": "Kinds"}]}]})",
         "object 'Enemy': overrides[0]: object 'Enemy' has no component 'Kinds'"},
        {with(R"("overrides": [])"), "object 'A': overrides: only a prefab instance has overrides"},
    };
    for (const auto& [text, error] : cases) {
        Scene& s = world().BeginScene("Bad");
        const Result<void> got = SceneFile::LoadText(s, text, "scenes/Bad.json");
        EXPECT_FALSE(got) << text;
        // The whole message is compared, so a change of wording in the loader has to be repeated
        // in the table.
        EXPECT_EQ(got.error(), "scenes/Bad.json: " + error) << text;
        // Removes the half-built scene before the next case begins another one under the same
        // name.
        world().DiscardScene(s);
    }
    // Several cases build valid objects before they fail, and none of those may have run a
    // lifecycle step.
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(world().ActiveScene(), nullptr);
}

TEST_F(SceneFileTest, FailedLoadActivatesNothingAndCodeBuildersStillWork) {
    // This scene comes from a code builder rather than a file, and it has to stay loaded and
    // usable when a file scene fails.
    LoadScene("Home", [](Scene& s) { s.CreateObject("Home").AddComponent<Rec>(); });
    Scene* home = world().ActiveScene();
    SceneManager::Main().SetBuildList({"Home", "Broken", "Missing"});
    // Drops what loading "Home" journalled, so the later comparison sees only what follows the
    // failed load.
    Journal().clear();

    EXPECT_EQ(SceneManager::Main().LoadNow("Broken"), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error,
                         "scenes/Broken.json: object 'A/B', component 'Linker': target: no object has id 'nobody'"));
    // Two errors are expected: the exact reason from the file, and then the scene manager's note
    // that the load was dropped.
    EXPECT_TRUE(log->Has(LogType::Error, "Scene 'Broken' failed to build; the load was dropped."));
    EXPECT_EQ(world().ActiveScene(), home);
    EXPECT_EQ(world().LoadedScenes().size(), 1u);
    EXPECT_EQ(world().FindObject("Home")->GetComponent<Rec>()->alive(), true);
    Frames(1);
    // No frame had run before, so OnStart is still due and comes ahead of the first Tick. The
    // failed load must not have cost the scene either step.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Home.OnStart", "Home.Tick"}));

    // A scene with neither builder nor file is refused when it is requested, without waiting for a
    // frame.
    EXPECT_FALSE(SceneManager::Main().LoadScene("Missing"));
    EXPECT_TRUE(log->Has(LogType::Error,
                         "Scene 'Missing' couldn't be loaded: it has no builder and no file scenes/Missing.json."));
}

TEST_F(SceneFileTest, TemplatesAreInertSharedAndFoundByInterface) {
    Asset<GameObject> a = Resources::LoadPrefab("Enemy");
    Asset<GameObject> b = Resources::LoadPrefab("Enemy");
    ASSERT_TRUE(a);
    // Repeated loads of a path share one template, so a change made through one handle would be
    // seen through the other.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(a.path(), "prefabs/Enemy");
    EXPECT_TRUE(a->isTemplate());
    EXPECT_EQ(a->scene(), nullptr);
    // Found through an interface: the component is a Health, and its hp of 30 is read through
    // IDamageable.
    EXPECT_EQ(a->GetComponent<IDamageable>()->Hp(), 30);
    EXPECT_EQ(a->GetComponentInChildren<Marker>(true)->gameObject().name(), "Body");
    EXPECT_EQ(Resources::LoadAsset<Health>("prefabs/Enemy")->get(), a->GetComponent<Health>());
    Frames(3);
    EXPECT_TRUE(Journal().empty());  // no lifecycle step for templates
    // A loaded template belongs to no scene, so a search of the world by name must not return it.
    EXPECT_EQ(world().FindObject("Enemy"), nullptr);

    // Data assets: one shared value per path, readable through a registered base type.
    Asset<Tuning> t = Resources::Load<Tuning>("Tuning");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->gravity, -20.0f);
    EXPECT_EQ(t->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(t.get(), Resources::Load<Tuning>("Tuning").get());
    Asset<Tuning> hard = Resources::Load<Tuning>("HardTuning");
    ASSERT_TRUE(hard);
    EXPECT_EQ(hard->gravity, -30.0f);
    // One file loaded as its base type and as its own type gives the same object. The pointers
    // differ in static type, so their raw addresses are compared.
    EXPECT_EQ(static_cast<void*>(hard.get()), static_cast<void*>(Resources::Load<HardTuning>("HardTuning").get()));
    EXPECT_EQ(Resources::Load<HardTuning>("HardTuning")->level, 3);
    EXPECT_TRUE(Resources::Load<GameObject>("Spawner")->isTemplate());
    // Everything up to here succeeded, so nothing may have been logged. The failures below come
    // after this check on purpose.
    EXPECT_TRUE(log->Lines().empty());

    // Works in one direction only: a HardTuning can be read as a Tuning, but a plain Tuning asked
    // for as a HardTuning gives null and an error.
    EXPECT_FALSE(Resources::Load<HardTuning>("Tuning"));
    EXPECT_TRUE(log->Has(LogType::Error, "resources/Tuning.json: holds a Tuning, not a HardTuning"));
    // Asking an object file for a component type looks on its root object, and the error names
    // that root.
    EXPECT_FALSE(Resources::Load<Kinds>("Spawner"));
    EXPECT_TRUE(log->Has(LogType::Error, "resources/Spawner.json: the root object 'Spawner' has no Kinds"));
    // Cleared so that the next check can tell a silent miss from the two errors just logged.
    log->Clear();
    EXPECT_FALSE(Resources::Load<Tuning>("Nothing"));  // a missing resource is null, silently
    EXPECT_TRUE(log->Lines().empty());

    // A destroyed template is loaded again on the next request.
    Destroy(*a);
    // The old handle can still be followed after the destruction and reports the object as no
    // longer alive.
    EXPECT_FALSE(a->alive());
    Asset<GameObject> c = Resources::LoadPrefab("Enemy");
    EXPECT_TRUE(c->alive());
    // `a` still holds the dead template, so the new one can't have been given the same address by
    // chance.
    EXPECT_NE(c.get(), a.get());
}

TEST_F(SceneFileTest, RecordProfileWritesMathTypesAsObjects) {
    // A plain local that belongs to no object or scene: the field table works on the bare value.
    Kinds k;
    k.v2 = Vector2(1, 2);
    k.rot = Quaternion::identity;
    k.curve = AnimationCurve({Keyframe(0, 1)});
    k.mask = LayerMask::GetMask({"Water", "UI"});
    Serial::WriteContext w(Serial::Profile::Record);
    // Fields not set above are written too, with their defaults, which is why the tint appears as
    // four zeros.
    const Serial::Json j = Serial::TableOf<Kinds>().Write(&k, w);
    EXPECT_EQ(Serial::DumpCompact(j["v2"]), R"({"x":1.0,"y":2.0})");
    // This profile stores the quaternion's own four components, where the scene file has three
    // Euler angles.
    EXPECT_EQ(Serial::DumpCompact(j["rot"]), R"({"x":0.0,"y":0.0,"z":0.0,"w":1.0})");
    EXPECT_EQ(Serial::DumpCompact(j["tint"]), R"({"r":0.0,"g":0.0,"b":0.0,"a":0.0})");
    EXPECT_EQ(Serial::DumpCompact(j["curve"]), R"({"keys":[{"time":0.0,"value":1.0,"inTangent":0.0,"outTangent":0.0}]})");
    // The mask is stored as its number instead of layer names: Water is bit 4 and UI bit 5, so 16
    // + 32 = 48.
    EXPECT_EQ(j["mask"], 48);
    Kinds back;
    // Read with the same profile it was written with, because the two profiles give these types
    // different JSON shapes.
    Serial::ReadContext r(Serial::Profile::Record);
    ASSERT_TRUE(Serial::TableOf<Kinds>().Read(&back, j, r)) << r.error();
    EXPECT_TRUE(back.v2.Equals(k.v2));
    EXPECT_TRUE(back.rot.Equals(Quaternion::identity));
    EXPECT_EQ(back.curve.length(), 1);
    EXPECT_EQ(back.mask, k.mask);
}

}  // namespace
