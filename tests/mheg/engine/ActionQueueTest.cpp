// The action queue's order and scrubbing (effects that have started go after a transition, a
// destroyed group's go, nested queues too) and the ninth loaded group, which gets no slot.
#include "mheg/engine/Application.h"
#include "mheg/engine/Link.h"
#include "mheg/engine/Scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace actionqueuetest {

// An action list of `count` actions, told apart by their selector.
struct List {
    // The list points into this object's own vector, so a List has to outlive the queues holding
    // it, and a copy would still point at the original's actions.
    explicit List(std::vector<unsigned> selectors) : actions(selectors.size()) {
        for (size_t i = 0; i < selectors.size(); ++i) actions[i].t = selectors[i];
        list.n = ASN1UINT(actions.size());
        list.elem = actions.data();
    }
    std::vector<ElementaryAction> actions;
    ActionClass list;
};

// Empties the queue into (selector, group) pairs. Pop writes the group through its argument and
// returns null once nothing is left.
std::vector<std::pair<unsigned, int>> drain(ActionQueue& queue) {
    std::vector<std::pair<unsigned, int>> out;
    int group = 0;
    while (ElementaryAction* action = queue.Pop(group)) out.push_back({action->t, group});
    return out;
}

TEST(ActionQueue, PrependedRunsFirstAndNestedQueuesRunInPlace) {
    List a({1, 2}), b({3}), c({4}), d({5});
    ActionQueue queue;
    ASSERT_TRUE(queue.Append(&a.list, 1));
    ASSERT_TRUE(queue.Append(&b.list, 2));
    auto* child = new ActionQueue;
    ASSERT_TRUE(child->Append(&c.list, 3));
    ASSERT_TRUE(child->Append(&d.list, 4));
    // Prepended last, yet its effects 4 and 5 come out first, each with the group it was appended
    // under. The test does not delete the child after handing it over.
    ASSERT_TRUE(queue.Prepend(child));
    std::vector<std::pair<unsigned, int>> expected = {{4, 3}, {5, 4}, {1, 1}, {2, 1}, {3, 2}};
    EXPECT_EQ(expected, drain(queue));
    EXPECT_FALSE(queue.HasActions());
}

TEST(ActionQueue, ATransitionDropsTheEffectsThatStartedNestedToo) {
    List a({1, 2}), b({3}), c({4, 6}), d({5});
    ActionQueue queue;
    auto* child = new ActionQueue;
    ASSERT_TRUE(child->Append(&c.list, 3));
    ASSERT_TRUE(child->Append(&d.list, 4));
    ASSERT_TRUE(queue.Append(child));
    ASSERT_TRUE(queue.Append(&a.list, 1));
    ASSERT_TRUE(queue.Append(&b.list, 2));
    int group = 0;
    ASSERT_EQ(4u, queue.Pop(group)->t);  // c has started
    // Popping 4 started list c, so its remaining action 6 is dropped. List d in the same child has
    // not started and keeps 5. False means that the queue still has effects, where the last check
    // of the next test gets true for an emptied one.
    EXPECT_FALSE(queue.scrubStartedLinks());
    std::vector<std::pair<unsigned, int>> expected = {{5, 4}, {1, 1}, {2, 1}, {3, 2}};
    EXPECT_EQ(expected, drain(queue));
}

TEST(ActionQueue, ADestroyedGroupsEffectsGoEverywhere) {
    List a({1}), b({2}), c({3}), d({4});
    ActionQueue queue;
    auto* child = new ActionQueue;
    ASSERT_TRUE(child->Append(&c.list, 7));
    ASSERT_TRUE(child->Append(&d.list, 8));
    ASSERT_TRUE(queue.Append(&a.list, 7));
    ASSERT_TRUE(queue.Append(child));
    ASSERT_TRUE(queue.Append(&b.list, 8));
    EXPECT_FALSE(queue.scrubGroupLinks(7));
    // Lists a and c belonged to group 7. The child survives with d alone and keeps its place ahead
    // of b.
    std::vector<std::pair<unsigned, int>> expected = {{4, 8}, {2, 8}};
    EXPECT_EQ(expected, drain(queue));
    // A queue of one group's effects only is left empty.
    ActionQueue only;
    ASSERT_TRUE(only.Append(&a.list, 7));
    EXPECT_TRUE(only.scrubGroupLinks(7));
}

TEST(Groups, ANinthGroupGetsNoSlotAndItsLaunchFails) {
    std::vector<std::unique_ptr<Scene>> loaded;
    for (int i = 0; i < Group::kSlots; ++i) {
        loaded.emplace_back(new Scene(("DSM://g" + std::to_string(i)).c_str()));
        ASSERT_TRUE(loaded.back()->hasSlot());
    }
    Application ninth("DSM://ninth", Application::kLaunching);
    EXPECT_FALSE(ninth.hasSlot());
    // A group without a slot has a null name, so the name cannot be used unchecked.
    EXPECT_EQ(nullptr, ninth.getName());
    EXPECT_FALSE(Launch("DSM://another", false));
    // Destroying the last scene frees its slot. The group named ninth is still alive but does not
    // take it, which leaves it for the next application constructed.
    loaded.pop_back();
    Application fits("DSM://fits", Application::kLaunching);
    EXPECT_TRUE(fits.hasSlot());
}

}  // namespace actionqueuetest
