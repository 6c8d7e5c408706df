// The content protectors: the client registry, HDCP on the HDMI layer while any client wants it
// (serialised when two processors call from two threads) and the strictest AACS settings of a
// tuner's clients on the porting layer.
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_hdmi_private.h"
#include "slx/selection/AACSContentProtection.h"
#include "slx/selection/ContentProtector.h"
#include "slx/selection/ContentProtectorAACS.h"
#include "slx/selection/ContentProtectorHDCP.h"
#include "slx/selection/HDCPContentProtection.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts its deletions.
class CountedProtection : public AnyContentProtection {
public:
    // The counter is held by reference and written in the destructor, so it has to outlive the
    // protection that counts into it.
    explicit CountedProtection(int& deleted) : m_deleted(deleted) {}
    ~CountedProtection() override { ++m_deleted; }

private:
    int& m_deleted;
};

TEST(ContentProtectorTest, HandlesAndTheirProtections) {
    ContentProtector protector;
    EXPECT_TRUE(protector.initialise());
    ContentProtectorHandle* a = protector.newClient();
    ContentProtectorHandle* b = protector.newClient();
    ContentProtectorHandle* c = protector.newClient();
    // A new client starts without a protection, and asking for it gives null.
    EXPECT_EQ(nullptr, protector.getProtection(a));
    int deleted = 0;
    CountedProtection* first = new CountedProtection(deleted);
    // From here the protector owns the object: the test never deletes one itself, and the counter
    // shows when the protector does.
    protector.setProtection(b, first);
    EXPECT_EQ(first, protector.getProtection(b));
    protector.setProtection(b, new CountedProtection(deleted));
    EXPECT_EQ(1, deleted);  // the replaced one, once

    // a is the first of the three, so b and c must each move up one place for the order checks to
    // hold.
    protector.freeClient(a);
    ASSERT_EQ(2, protector.end() - protector.begin());
    EXPECT_EQ(b, protector.begin()[0]);  // order kept
    EXPECT_EQ(c, protector.begin()[1]);
    EXPECT_EQ(nullptr, protector.findHandle(a));
    protector.freeClient(a);  // twice: nothing
    protector.freeClient(nullptr);
    // Ownership passes even when the handle is unknown: the new object is deleted at once, taking
    // the count from 1 to 2, instead of leaking.
    protector.setProtection(a, new CountedProtection(deleted));  // on a freed handle: dropped
    EXPECT_EQ(2, deleted);
    // The cast picks the overload that takes a handle's position in the registry, the type begin()
    // yields; a null position gives a null protection.
    EXPECT_EQ(nullptr, protector.getProtection(static_cast<ContentProtectorHandle**>(nullptr)));

    // The counter was declared after the protector and so dies first. Freeing b here removes the
    // last counted protection while the counter still exists.
    protector.freeClient(b);
    EXPECT_EQ(3, deleted);  // the replacement goes with its client
}

TEST(ContentProtectorTest, DestructionDeletesEveryProtection) {
    int deleted = 0;
    {
        // The inner scope ends the protector's life before the count is read, while the counter
        // outside it is still alive.
        ContentProtector protector;
        protector.setProtection(protector.newClient(), new CountedProtection(deleted));
        protector.setProtection(protector.newClient(), new CountedProtection(deleted));
    }
    EXPECT_EQ(2, deleted);
}

class HdcpTest : public ::testing::Test {
protected:
    // The HDMI layer's state lives outside the fixture, so each test first checks that no request
    // is left over. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        ASSERT_EQ(1, ZAZ_HDMIInit());
        ASSERT_TRUE(hdcp.initialise());
        EXPECT_EQ(0, requested());
    }
    // Reads what reached the HDMI layer, which the tests compare with the protector's own answer
    // from isHDCPEnabled.
    static int requested() { return hdmi_module().hdcpRequested; }
    ContentProtectorHDCP hdcp;
};

TEST_F(HdcpTest, OnWhileAnyClientWantsIt) {
    ContentProtectorHandle* a = hdcp.newClient();
    ContentProtectorHandle* b = hdcp.newClient();
    hdcp.enableHDCP(a, true);
    hdcp.enableHDCP(b, false);
    EXPECT_TRUE(hdcp.isHDCPEnabled());
    EXPECT_EQ(1, requested());
    // The same wish again: no call reaches the HDMI layer.
    hdmi_module().hdcpRequested = 7;
    // 7 is neither the on value 1 nor the off value 0, so a request passed on would overwrite it.
    hdcp.enableHDCP(a, true);
    EXPECT_EQ(7, requested());
    // Only b is left and it wants HDCP off, so freeing a must itself send the off request: the
    // marker 7 becomes 0.
    hdcp.freeClient(a);
    EXPECT_FALSE(hdcp.isHDCPEnabled());
    EXPECT_EQ(0, requested());
    EXPECT_FALSE(hdcp.enableHDCP(a, true));  // a freed handle
    EXPECT_FALSE(hdcp.isHDCPEnabled());
}

TEST_F(HdcpTest, TwoProcessorsOnTwoThreadsKeepOneState) {
    ContentProtectorHandle* handles[2] = {hdcp.newClient(), hdcp.newClient()};
    // Each thread touches only its own element of handles, so the array needs no lock; the
    // protector is what the two threads share.
    auto processor = [&](int index) {
        for (int i = 0; i < 2000; ++i) {
            hdcp.enableHDCP(handles[index], i % 2 == 0);
            // True at i = 99, 199 up to 1999, so each thread replaces its client 20 times, just
            // after an odd i has withdrawn its wish.
            if (i % 100 == 99) {
                hdcp.freeClient(handles[index]);
                handles[index] = hdcp.newClient();
            }
        }
        // The last pass has just made a fresh client, so the final wish is set here: off for index
        // 0, on for index 1. The end state is then the same however the threads interleaved.
        hdcp.enableHDCP(handles[index], index == 1);
    };
    std::thread first(processor, 0), second(processor, 1);
    first.join();
    second.join();
    EXPECT_EQ(2, hdcp.end() - hdcp.begin());
    EXPECT_TRUE(hdcp.isHDCPEnabled());
    EXPECT_EQ(1, requested());
    hdcp.enableHDCP(handles[1], false);
    EXPECT_FALSE(hdcp.isHDCPEnabled());
    EXPECT_EQ(0, requested());
}

// Gives the six words now applied to a tuner, or an empty vector when none are. The call count is
// filled in either way, which the first check in the test below relies on.
std::vector<uint32_t> applied(unsigned tuner, unsigned* calls = nullptr) {
    ZAZ_AACSSettings s;
    if (!zaz_aacs_get_settings(tuner, &s, calls)) return {};
    return std::vector<uint32_t>(s.word, s.word + 6);
}

TEST(AacsTest, TheStrictestEnabledSettingsApply) {
    zaz_aacs_reset_for_test();
    ContentProtectorAACS aacs(1);
    ASSERT_TRUE(aacs.initialise());
    unsigned calls = 0;
    EXPECT_TRUE(applied(1, &calls).empty());
    EXPECT_EQ(1u, calls);
    ContentProtectorHandle* strict = aacs.newClient();
    ContentProtectorHandle* loose = aacs.newClient();
    ZAZ_AACSSettings two = {{2, 1, 0, 0, 0, 0}};
    ZAZ_AACSSettings zero = {{0, 0, 0, 0, 0, 5}};
    EXPECT_TRUE(aacs.setAACSprotection(loose, &zero));
    // The first word decides, 2 against 0. The 5 at the end of the loser's block counts for
    // nothing and isn't merged in: the winner's six words apply as a whole.
    EXPECT_TRUE(aacs.setAACSprotection(strict, &two));
    EXPECT_EQ((std::vector<uint32_t>{2, 1, 0, 0, 0, 0}), applied(1));
    EXPECT_TRUE(aacs.isAACSEnabled());
    // Null withdraws this client's settings but keeps the client, so the other client's block
    // takes over.
    aacs.setAACSprotection(strict, nullptr);
    EXPECT_EQ((std::vector<uint32_t>{0, 0, 0, 0, 0, 5}), applied(1));
    aacs.setAACSprotection(loose, &zero);  // unchanged, still passed on
    applied(1, &calls);
    // One call from setting the protector up, then one for each of the four setAACSprotection
    // calls: 1 + 4 = 5.
    EXPECT_EQ(5u, calls);
    aacs.freeClient(loose);
    EXPECT_TRUE(applied(1).empty());
    EXPECT_FALSE(aacs.isAACSEnabled());
    EXPECT_TRUE(applied(0).empty());  // the other tuner untouched
}

TEST(AacsTest, EqualFirstWordsKeepTheEarliestClient) {
    zaz_aacs_reset_for_test();
    ContentProtectorAACS aacs(0);
    ContentProtectorHandle* a = aacs.newClient();
    ContentProtectorHandle* b = aacs.newClient();
    ZAZ_AACSSettings first = {{1, 9, 0, 0, 0, 0}};
    ZAZ_AACSSettings second = {{1, 8, 0, 0, 0, 0}};
    aacs.setAACSprotection(a, &first);
    // Both blocks lead with 1, so the later client doesn't displace the earlier one's block.
    aacs.setAACSprotection(b, &second);
    EXPECT_EQ((std::vector<uint32_t>{1, 9, 0, 0, 0, 0}), applied(0));
    EXPECT_EQ(1, ZAZ_AACSSet(3));  // the one-value form answers as before
}

}  // namespace
