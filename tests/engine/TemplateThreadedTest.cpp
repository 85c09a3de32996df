// Templates built on worker threads while the main thread runs physics queries and reads the
// scene: the caches that placement, lookups, layers and attaches keep must not be shared state
// (run under tsan).
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// An empty component: the workers only test whether it is present on their template.
struct Part : Component {};

class TemplateThreadedTest : public TestSupport::EngineTest {};

TEST_F(TemplateThreadedTest, TemplatesBuiltOnWorkersBesideQueriesOnTheMainThread) {
    std::vector<GameObject*> boxes;
    LoadScene("Boxes", [&](Scene& s) {
        // Twelve boxes stand one unit apart at x = 0 to 11, so a small sphere query can pick out a
        // single one.
        for (int i = 0; i < 12; ++i) {
            GameObject& o = s.CreateObject("B" + std::to_string(i));
            o.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
            o.AddComponent<BoxCollider>();
            boxes.push_back(&o);
        }
    });
    std::vector<GameObject*> templates;
    // The hierarchies are built before the threads start and each worker gets one root, so no two
    // threads write to the same template.
    for (int w = 0; w < 3; ++w) {
        GameObject& root = world().CreateTemplate("T" + std::to_string(w));
        GameObject& child = world().CreateTemplate("C" + std::to_string(w));
        child.transform().SetParent(&root.transform(), false);
        templates.push_back(&root);
    }
    std::vector<std::thread> workers;
    for (GameObject* root : templates)
        workers.emplace_back([root] {
            Transform& child = *root->transform().GetChild(0);
            for (int k = 0; k < 200; ++k) {
                // The child's world position was read in the previous round, so a cached value
                // that survives this move would fail the comparison below.
                root->transform().SetLocalPosition({static_cast<float>(k), 1, 0});
                root->SetLayer(k % 3);
                EXPECT_EQ(child.position().x, static_cast<float>(k));
                // Checked before the add: the lookup at k = 100 still finds nothing, and the one
                // at k = 101 must find the component although earlier lookups missed.
                EXPECT_EQ(root->GetComponent<Part>() != nullptr, k > 100);
                if (k == 100) root->AddComponent<Part>();
            }
            EXPECT_NE(root->GetComponent<Part>(), nullptr);
        });
    for (int k = 0; k < 200; ++k) {
        EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 0.4f, 1).size(), 1u);
        for (GameObject* b : boxes) EXPECT_NE(b->GetComponent<Collider>(), nullptr);
    }
    // Destroying a std::thread that is still joinable would terminate the process.
    for (std::thread& t : workers) t.join();
}

}  // namespace
