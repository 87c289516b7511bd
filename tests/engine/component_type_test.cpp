/*
 * Component lookup has to find an object by its own class and by any of its bases, though the
 * classes never register themselves with the engine. The answer for a pair of component class and
 * queried class is worked out once and then kept, so several tests repeat their queries to cover
 * both the first and the kept answer. The remaining tests cover searches through children,
 * destroyed components, components made without AddComponent() and the drawing parts derived from
 * widget bases. Objects are created while the fixture's host is alive, and its Step() completes a
 * destruction.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/PartKinds.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/HeadlessHost.h"

namespace {

using namespace Lumora::Engine;

// None of these classes knows about the engine's type identity: they are written as any module writes
// its components.
class Base : public Behaviour {};
// A chain of three, so that a query can name the top, the middle or the end of it.
class Derived : public Base {};
class MoreDerived final : public Derived {};
class Other : public Behaviour {};
class NeverAdded : public Behaviour {};
// An interface beside Component, first in the base list so its pointer differs from the component's.
class Pressable {
public:
    virtual ~Pressable() = default;
    virtual int Press() = 0;
};
// With Pressable first, the Behaviour part lies at another address in the object. A lookup that
// passed on the component's pointer unadjusted would return a wrong Pressable.
class PressButton : public Pressable, public Behaviour {
public:
    int Press() override { return 7; }
};
// Reached from Component only through a virtual base: no static_cast can get there.
class Shared : public Behaviour {};
class Diamond : public virtual Shared {};
// Not related to Component at all: asking for it has to compile and find nothing.
class PlainData {};

class ComponentTypeTest : public ::testing::Test {
protected:
    // Made anew for each test, so no objects carry over from one test to the next.
    Lumora::Platform::HeadlessHost host;
};

TEST_F(ComponentTypeTest, FindsByOwnClassAndEveryBaseAndNothingUnrelated) {
    // The order of the four additions matters: queries for Behaviour and Component match them all
    // and must return Other, the first.
    GameObject& object = CreateGameObject("Mixed");
    Other& other = object.AddComponent<Other>();
    MoreDerived& more = object.AddComponent<MoreDerived>();
    PressButton& button = object.AddComponent<PressButton>();
    Diamond& diamond = object.AddComponent<Diamond>();

    // The pointers are compared as plain addresses, which lets one table hold queries of different
    // types and also exposes a pointer that was not adjusted to the queried base.
    struct Case {
        const char* query;
        std::function<const void*()> find;
        const void* expected;
    };
    // Each expected pointer is cast to the queried type before it becomes a plain address, because
    // a base part need not lie at the start of the object. For Shared this is a cast up to the
    // virtual base, which is allowed where the way down is not.
    const std::vector<Case> cases = {
        {"own class", [&] { return object.GetComponent<Other>(); }, &other},
        {"base of a final class", [&] { return object.GetComponent<Base>(); }, static_cast<Base*>(&more)},
        {"middle class", [&] { return object.GetComponent<Derived>(); }, static_cast<Derived*>(&more)},
        {"final class", [&] { return object.GetComponent<MoreDerived>(); }, &more},
        {"engine base: the first", [&] { return object.GetComponent<Behaviour>(); },
         static_cast<Behaviour*>(&other)},
        {"Component itself", [&] { return object.GetComponent<Component>(); },
         static_cast<Component*>(&other)},
        {"interface beside Component", [&] { return object.GetComponent<Pressable>(); },
         static_cast<Pressable*>(&button)},
        {"through a virtual base", [&] { return object.GetComponent<Shared>(); },
         static_cast<Shared*>(&diamond)},
        {"class with a virtual base", [&] { return object.GetComponent<Diamond>(); }, &diamond},
        {"const query", [&] { return object.GetComponent<const Derived>(); }, static_cast<Derived*>(&more)},
        {"class never added", [&] { return object.GetComponent<NeverAdded>(); }, nullptr},
        {"class that is no component", [&] { return object.GetComponent<PlainData>(); }, nullptr},
    };
    // Twice: the first asks each pair with a cast, the second reads the kept answers.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.query) + (pass == 0 ? ", first" : ", kept"));
            EXPECT_EQ(c.find(), c.expected);
        }
    }
    // Stops the test before the next line would dereference a null pointer.
    ASSERT_NE(object.GetComponent<Pressable>(), nullptr);
    // A call through the interface works only if the pointer really leads to the Pressable part.
    EXPECT_EQ(object.GetComponent<Pressable>()->Press(), 7);
}

TEST_F(ComponentTypeTest, AnswersBelongToTheClassNotTheQueryOrTheFirstObjectAsked) {
    // The same query on objects of different classes, in both orders: an answer kept per query alone
    // (or per object) would carry one object's answer over to the other.
    GameObject& plain = CreateGameObject("Plain");
    plain.AddComponent<Other>();
    GameObject& derived = CreateGameObject("Derived");
    derived.AddComponent<Derived>();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Plain is asked first and answers no, then Derived must still answer yes; the two queries
        // for Other run the opposite way round.
        EXPECT_EQ(plain.GetComponent<Base>(), nullptr);
        EXPECT_NE(derived.GetComponent<Base>(), nullptr);
        EXPECT_EQ(derived.GetComponent<Other>(), nullptr);
        EXPECT_NE(plain.GetComponent<Other>(), nullptr);
    }
    // A second object of a class already asked about gets the same answer.
    GameObject& again = CreateGameObject("Again");
    Derived& second = again.AddComponent<Derived>();
    // The kept answer has to lead to this object's own component, not to the one found on the
    // earlier object.
    EXPECT_EQ(again.GetComponent<Base>(), &second);
}

TEST_F(ComponentTypeTest, CollectsEveryMatchInChildrenAndSkipsInactiveUnlessAsked) {
    GameObject& root = CreateGameObject("Root");
    Base& own = root.AddComponent<Base>();
    root.AddComponent<Other>();
    GameObject& child = CreateGameObject("Child", &root);
    MoreDerived& more = child.AddComponent<MoreDerived>();
    GameObject& hidden = CreateGameObject("Hidden", &child);
    Derived& inactive = hidden.AddComponent<Derived>();
    // Deactivated after its component was added, so the component exists and is merely skipped by
    // default.
    hidden.SetActive(false);

    // Parents come before their children in the result, and a MoreDerived counts as a Base.
    EXPECT_EQ(root.GetComponentsInChildren<Base>(), (std::vector<Base*>{&own, &more}));
    EXPECT_EQ(root.GetComponentsInChildren<Base>(true), (std::vector<Base*>{&own, &more, &inactive}));
    EXPECT_EQ(root.GetComponentsInChildren<Other>().size(), 1u);
    EXPECT_TRUE(root.GetComponentsInChildren<NeverAdded>(true).empty());
    // The search begins with the object itself, so the child's own component is found.
    EXPECT_EQ(child.GetComponentInChildren<Derived>(), &more);
    // Starting at the inactive object makes no difference: its own component is still skipped
    // unless inactive ones are asked for.
    EXPECT_EQ(hidden.GetComponentInChildren<Derived>(), nullptr);
    EXPECT_EQ(hidden.GetComponentInChildren<Derived>(true), &inactive);
}

TEST_F(ComponentTypeTest, ADestroyedComponentIsNotFoundAndTheNextOneIs) {
    GameObject& object = CreateGameObject("Object");
    Derived& first = object.AddComponent<Derived>();
    Base& second = object.AddComponent<Base>();
    // Both components match Base and the first one wins; this is the answer that has to change
    // after the destruction.
    ASSERT_EQ(object.GetComponent<Base>(), &first);
    // A Ref turns false once its component is gone, whereas the plain reference must not be used
    // after the step below.
    const Ref<Derived> firstRef = first;

    Destroy(first);
    // The destruction is complete after this step, so the checks come after it.
    host.Step();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(object.GetComponent<Derived>(), nullptr);
    // The kept class answers still hold, but the lookup has to pass over the destroyed component
    // to the second one.
    EXPECT_EQ(object.GetComponent<Base>(), &second);
    EXPECT_EQ(object.GetComponentsInChildren<Base>(), std::vector<Base*>{&second});

    Destroy(second);
    host.Step();
    EXPECT_EQ(object.GetComponent<Base>(), nullptr);
    EXPECT_EQ(object.GetComponent<Component>(), nullptr);
}

TEST_F(ComponentTypeTest, AComponentMadeOutsideAddComponentIsStillRecognised) {
    // Built directly, so no class was recorded for it; the cast has to work from the object
    // itself.
    MoreDerived loose;
    EXPECT_EQ(loose.componentClass(), nullptr);
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(&loose)), &loose);
    EXPECT_EQ(ComponentCast<Other>(static_cast<Component*>(&loose)), nullptr);
    // A null component gives null and is not dereferenced.
    EXPECT_EQ(ComponentCast<Base>(static_cast<Component*>(nullptr)), nullptr);
}

TEST_F(ComponentTypeTest, DrawingPartsOfAModulesOwnWidgetClassComeFromItsBases) {
    // Local to this test, so the drawing code cannot know these classes by name and has to
    // recognise the Image and Text they derive from.
    class RoundImage : public Image {};
    class Caption final : public Text {};
    GameObject& object = CreateGameObject("Widgets");
    const Component& round = object.AddComponent<RoundImage>();
    const Component& caption = object.AddComponent<Caption>();
    const Component& other = object.AddComponent<Other>();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The kinds are bits combined with OR: an image is also a graphic, while a component that
        // draws nothing gives 0.
        EXPECT_EQ(PartKindsOf(round), kPartGraphic | kPartImage);
        EXPECT_EQ(PartKindsOf(caption), kPartGraphic | kPartText);
        EXPECT_EQ(PartKindsOf(other), 0u);
    }
}

}  // namespace
