// A const receiver hands out const objects: what a const component, object or World finds can
// be read, not changed. The lookups through both receivers find the same component.
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Two empty types are enough, since the lookups are told apart by type and by address.
struct Marker : Component {};
struct Other : Component {};

// The pointer has to be stripped first: const Marker* is a pointer to const but is not const
// itself, so std::is_const_v on it would be false. The same holds for references.
template <class E> constexpr bool IsConstPointer = std::is_const_v<std::remove_pointer_t<E>>;
template <class E> constexpr bool IsConstReference = std::is_const_v<std::remove_reference_t<E>>;

// These checks run at compile time. std::declval stands for a receiver inside decltype without
// building one, so a lookup that loses its const stops the build.
static_assert(IsConstReference<decltype(std::declval<const Component&>().gameObject())>);
static_assert(IsConstReference<decltype(std::declval<const Component&>().transform())>);
static_assert(IsConstReference<decltype(std::declval<const GameObject&>().transform())>);
static_assert(IsConstPointer<decltype(std::declval<const Component&>().GetComponent<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const Component&>().GetComponentInChildren<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const Component&>().GetComponentInParent<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponent<Marker>())>);
// The vector comes back by value and is not const itself; what counts is the type of its elements.
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponents<Marker>())::value_type>);
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponentInChildren<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponentsInChildren<Marker>())::value_type>);
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponentInParent<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const GameObject&>().GetComponentByName("Marker"))>);
static_assert(IsConstPointer<decltype(std::declval<const World&>().FindObject("x"))>);
static_assert(IsConstPointer<decltype(std::declval<const World&>().FindFirstOfType<Marker>())>);
static_assert(IsConstPointer<decltype(std::declval<const World&>().FindAllOfType<Marker>())::value_type>);
// A mutable receiver still hands out mutable ones.
static_assert(!IsConstReference<decltype(std::declval<Component&>().gameObject())>);
// Guards the other direction: making the lookups return const everywhere would satisfy the checks
// above but fail here.
static_assert(!IsConstPointer<decltype(std::declval<GameObject&>().GetComponent<Marker>())>);
static_assert(!IsConstPointer<decltype(std::declval<World&>().FindObject("x"))>);

class ConstAccessTest : public TestSupport::EngineTest {};

TEST_F(ConstAccessTest, ConstAndMutableLookupsFindTheSameComponents) {
    LoadScene("S", [](Scene&) {});
    GameObject& parent = GameObject::Create("Parent");
    GameObject& child = GameObject::Create("Child");
    child.transform().SetParent(&parent.transform());
    // One Marker on each level and an Other on the child alone, so a result's address tells which
    // object the search stopped at.
    Marker& up = parent.AddComponent<Marker>();
    Marker& down = child.AddComponent<Marker>();
    Other& other = child.AddComponent<Other>();

    const GameObject& cp = parent;
    const GameObject& cc = child;
    const Component& co = other;
    EXPECT_EQ(cp.GetComponent<Marker>(), &up);
    // The search upwards begins at the object itself, so the child's own Marker wins over its
    // parent's.
    EXPECT_EQ(cc.GetComponentInParent<Marker>(), &down);
    EXPECT_EQ(co.GetComponentInParent<Marker>(), child.GetComponentInParent<Marker>());
    EXPECT_EQ(cp.GetComponentInChildren<Marker>(), parent.GetComponentInChildren<Marker>());
    // The search downwards includes the starting object and lists it before its children.
    EXPECT_EQ(cp.GetComponentsInChildren<Marker>(), (std::vector<const Marker*>{&up, &down}));
    // Asking for the base type collects the object's components of different types. Sizes are
    // compared because the two vectors have different element types and no common operator==.
    EXPECT_EQ(cc.GetComponents<Component>().size(), child.GetComponents<Component>().size());
    EXPECT_EQ(&co.gameObject(), &child);
    EXPECT_EQ(&co.transform(), &child.transform());
    // The name is the bare type name, without the namespace around it.
    EXPECT_EQ(cc.GetComponentByName("Other"), &other);

    const World& w = world();
    EXPECT_EQ(w.FindObject("Child"), &child);
    EXPECT_EQ(w.FindObject("None"), nullptr);
    EXPECT_EQ(w.FindFirstOfType<Marker>(), world().FindFirstOfType<Marker>());
    EXPECT_EQ(w.FindAllOfType<Marker>().size(), 2u);

    // Dead components are skipped by both.
    Destroy(down);
    // No frame has passed since Destroy, so the component is skipped from the call onwards. The
    // parent's Marker does not stand in for it, as GetComponent looks at its own object alone.
    EXPECT_EQ(cc.GetComponent<Marker>(), nullptr);
    EXPECT_EQ(child.GetComponent<Marker>(), nullptr);
}

}  // namespace
