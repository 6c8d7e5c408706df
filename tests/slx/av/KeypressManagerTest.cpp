// The key press manager's stack as the top OSD holder changes, the offer of a key down the stack
// (560 first as 588), the glue of two plane groups, and the teletext key queue that never waits.
#include "slx/av/KeypressManager.h"
#include "slx/av/TeletextKeyQueue.h"
#include "slx/av/TopOsdClientGlue.h"
#include "tests/slx/av/ResourceTestClients.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keypressmanagertest {

using resourcetest::Client;

// A fixture holds one manager and a set of clients whose key decisions are scripted through
// consumes and whose offers are kept in offered. Reports of the top OSD holder rebuild the
// manager's stack from the registered clients, and handleKeypress() then walks that stack until a
// client takes the key. Registering alone leaves the stack as it was, so the tests report a holder
// before they send keys. The glue and the teletext queue are tested by themselves, the glue with a
// listener that records what reaches it.
class Keys : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(manager.initialise()); }

    // Turns the stack into names, first offered first, so that a failed comparison prints
    // something readable.
    std::vector<std::string> stack() const {
        std::vector<std::string> names;
        for (unsigned i = 0; i < manager.stackSize(); ++i) names.push_back(manager.getKeypressStackClient(i)->name());
        return names;
    }

    KeypressManager manager;
    // Teletext and MHEG share level 1 on purpose for these tests: the manager has one place per
    // level, so registering one displaces the other.
    Client ui{0, "UI"}, teletext{1, "Teletext"}, mheg{1, "MHEG"}, subtitles{2, "Subtitle"}, images{3, "Images"};
};

typedef std::vector<std::string> Names;

TEST_F(Keys, StackFollowsTheTopOsdHolder) {
    manager.registerKeypressClient(ui);
    manager.registerKeypressClient(mheg);
    EXPECT_EQ(0u, manager.stackSize()) << "registering does not build the stack";
    // With no holder at all the stack takes in both registered clients. MHEG comes after the UI
    // here but before it once MHEG itself is the holder.
    manager.registerTopOSDClient(nullptr);
    EXPECT_EQ((Names{"UI", "MHEG"}), stack());
    manager.registerTopOSDClient(&ui);
    EXPECT_EQ((Names{"UI"}), stack());
    manager.registerTopOSDClient(&mheg);
    EXPECT_EQ((Names{"MHEG", "UI"}), stack());
    manager.registerTopOSDClient(&subtitles);
    EXPECT_EQ((Names{"MHEG", "UI"}), stack()) << "subtitles on top: the level-1 key client, then the UI";
    manager.deregisterKeypressClient(mheg);
    manager.registerTopOSDClient(&images);
    EXPECT_EQ((Names{"UI"}), stack());
    EXPECT_EQ(nullptr, manager.getKeypressStackClient(1));
    // 9 is not a valid index here, so the 0 checked below must have been written by the call.
    unsigned index = 9;
    EXPECT_TRUE(manager.findIndexOfClientInStack(index, &ui));
    EXPECT_EQ(0u, index);
    EXPECT_FALSE(manager.findIndexOfClientInStack(index, &mheg));
    manager.resetStack();
    EXPECT_EQ(0u, manager.stackSize());
}

TEST_F(Keys, SecondClientOfALevelReplacesTheFirst) {
    manager.registerKeypressClient(ui);
    manager.registerKeypressClient(teletext);
    EXPECT_EQ(2u, manager.registeredCount());
    manager.registerKeypressClient(mheg);
    EXPECT_EQ(2u, manager.registeredCount());
    // safeCast() gives null for a client that is not registered at the moment, here the one MHEG
    // pushed out, and the same pointer for one that is.
    EXPECT_EQ(nullptr, manager.safeCast(&teletext));
    EXPECT_EQ(&mheg, manager.safeCast(&mheg));
    manager.deregisterKeypressClient(teletext);
    EXPECT_EQ(2u, manager.registeredCount()) << "teletext no longer held the place";
}

TEST_F(Keys, OnlyTheUiIsOfferedKeysWhileItsMenuIsOnScreen) {
    manager.registerKeypressClient(ui);
    manager.registerKeypressClient(teletext);
    // Teletext would take the key, so the false below shows that it was never asked.
    teletext.consumes = [](int) { return true; };
    manager.registerTopOSDClient(&ui);
    ZAZ_keypressId key = 1001;
    EXPECT_FALSE(manager.handleKeypress(key));
    EXPECT_EQ(std::vector<int>{1001}, ui.offered);
    EXPECT_TRUE(teletext.offered.empty());
}

TEST_F(Keys, EpgIsFirstOfferedAsMhegEpg) {
    manager.registerKeypressClient(ui);
    manager.registerKeypressClient(mheg);
    manager.registerTopOSDClient(&mheg);
    // Accepts 588 but not 560, so success here depends on the substitute being tried first.
    mheg.consumes = [](int key) { return key == 588; };
    ZAZ_keypressId key = 560;
    EXPECT_TRUE(manager.handleKeypress(key));
    EXPECT_EQ(std::vector<int>{588}, mheg.offered);
    EXPECT_TRUE(ui.offered.empty()) << "560 is never offered once 588 was taken";

    mheg.offered.clear();
    // Now MHEG refuses both and the UI takes 560 alone. Both clients must have seen 588 before
    // 560. The UI's list needs no clearing, as it was still empty.
    mheg.consumes = [](int) { return false; };
    ui.consumes = [](int key) { return key == 560; };
    EXPECT_TRUE(manager.handleKeypress(key));
    EXPECT_EQ((std::vector<int>{588, 560}), mheg.offered);
    EXPECT_EQ((std::vector<int>{588, 560}), ui.offered);
}

TEST_F(Keys, KeyNobodyTakesAndAnEmptyStack) {
    // Nothing is registered yet, so the stack is empty and the key comes back as not handled.
    ZAZ_keypressId key = 1002;
    EXPECT_FALSE(manager.handleKeypress(key));
    manager.registerKeypressClient(ui);
    manager.registerTopOSDClient(nullptr);
    EXPECT_FALSE(manager.handleKeypress(key));
    EXPECT_EQ(std::vector<int>{1002}, ui.offered);
}

// A client that takes the OSD while it decides about a key (as the UI thread may): the stack is
// rebuilt under the manager's mutex while the offer goes on over the copy taken before.
TEST_F(Keys, ClientMayRebuildTheStackWhileItDecides) {
    manager.registerKeypressClient(ui);
    manager.registerKeypressClient(mheg);
    manager.registerTopOSDClient(&mheg);
    // This runs inside handleKeypress(), on the same thread, and calls back into the manager. The
    // new stack is the UI alone, yet MHEG's refusal must still pass the key on along the old one.
    mheg.consumes = [this](int) {
        manager.registerTopOSDClient(&ui);
        return false;
    };
    ZAZ_keypressId key = 1003;
    EXPECT_FALSE(manager.handleKeypress(key));
    EXPECT_EQ(std::vector<int>{1003}, ui.offered) << "the UI was on the stack the key was offered to";
    EXPECT_EQ((Names{"UI"}), stack());
}

class Recorder : public AnyTopOsdClientListener {
public:
    // Null reports are stored like the others, so the size of the list is the number of calls
    // received.
    void registerTopOSDClient(AnyResourceClient* client) override { reports.push_back(client); }
    std::vector<AnyResourceClient*> reports;
};

TEST_F(Keys, GlueGivesTheTopGroupPrecedence) {
    TopOsdClientGlue glue;
    Recorder downstream;
    glue.topListener().registerTopOSDClient(&ui);
    EXPECT_TRUE(downstream.reports.empty()) << "nothing without a downstream listener";
    glue.setTopOsdClientListener(&downstream);
    // Exactly one report must have arrived by now, and it is the UI, remembered from before a
    // listener was set, not the subtitles just given to the bottom group.
    glue.bottomListener().registerTopOSDClient(&subtitles);
    ASSERT_EQ(1u, downstream.reports.size());
    EXPECT_EQ(&ui, downstream.reports[0]);
    glue.bottomListener().registerTopOSDClient(&images);
    EXPECT_EQ(1u, downstream.reports.size()) << "a new bottom holder changes nothing while the top has one";
    // With the top group empty the glue falls back to the bottom group's latest holder, images,
    // which it had stored without reporting.
    glue.topListener().registerTopOSDClient(nullptr);
    ASSERT_EQ(2u, downstream.reports.size());
    EXPECT_EQ(&images, downstream.reports[1]);
    glue.bottomListener().registerTopOSDClient(nullptr);
    ASSERT_EQ(3u, downstream.reports.size());
    EXPECT_EQ(nullptr, downstream.reports[2]);
}

TEST(TeletextKeyQueue, KeysComeOutInOrder) {
    TeletextKeyQueue queue;
    ASSERT_TRUE(queue.initialise());
    ZAZ_keypressId key = 0;
    // An empty queue answers false at once instead of waiting for a key; the draining loop of the
    // next test ends the same way.
    EXPECT_FALSE(queue.getKey(&key));
    EXPECT_TRUE(queue.postKey(1005));
    EXPECT_TRUE(queue.postKey(1006));
    ASSERT_TRUE(queue.getKey(&key));
    EXPECT_EQ(1005, key);
    ASSERT_TRUE(queue.getKey(&key));
    EXPECT_EQ(1006, key);
    EXPECT_FALSE(queue.getKey(&key));
}

// Nobody takes keys out: the 51st post must return at once (the remote-control thread posts) and
// still report the key consumed; the 50 waiting keys stay.
TEST(TeletextKeyQueue, FiftyFirstKeyIsDroppedWithoutWaiting) {
    TeletextKeyQueue queue;
    ASSERT_TRUE(queue.initialise());
    // Fills the queue with 1000 to 1049. Since 2000 is then dropped, the last key read back is
    // 1049. A true from postKey() therefore does not prove that the key was queued.
    for (int i = 0; i < 50; ++i) ASSERT_TRUE(queue.postKey(1000 + i));
    EXPECT_TRUE(queue.postKey(2000));
    int count = 0;
    ZAZ_keypressId key = 0, last = 0;
    while (queue.getKey(&key)) {
        last = key;
        ++count;
    }
    EXPECT_EQ(50, count);
    EXPECT_EQ(1049, last);
}

}  // namespace keypressmanagertest
