// The descramblers of the media porting layer: the channel table over the kinds, and the MHEG ICS
// kind with its key slots on the chip: the lowest free channel, the types it takes, keys kept
// while the PID has no chip channel, a PID set again, the BISS channel that cannot open, and
// algorithm changes for every slot.
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/Demux.h"
#include "porting/media/zaz_descrambler.h"
#include "porting/media/zaz_descrambler_mheg_ics.h"
#include "porting/media/zaz_section_filter.h"
#include "porting/media/zaz_tpdata.h"

#include <gtest/gtest.h>

namespace {

const uint8_t kKey[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

ZAZ_DescramblerKey key16() { return ZAZ_DescramblerKey{16, kKey}; }
ZAZ_DescramblerKey none() { return ZAZ_DescramblerKey{0, nullptr}; }

void ignore(void*, const uint8_t*, uint32_t, uint32_t) {}

class DescramblerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZAZ_TPDataInit();
        zaz_descrambler_reset_for_test();
        ZAZ_DescramblerInitRequest init = {0, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
        ASSERT_TRUE(ZAZ_DescramblerInit(&init));
        m_slots = ChipPlatform::instance().allocatedKeySlots();
    }
    void TearDown() override {
        zaz_tpdata_reset_for_test();
        zaz_descrambler_reset_for_test();
        EXPECT_EQ(m_slots, ChipPlatform::instance().allocatedKeySlots()) << "key slots left allocated";
        Demux::instance().reset();
    }

    static ZAZ_DescramblerHandle open(uint16_t pid, uint32_t type = 0) {
        ZAZ_DescramblerOpenRequest request = {0, pid, type, ZAZ_DESCRAMBLER_KIND_MHEG_ICS};
        return ZAZ_DescramblerChannelOpen(&request);
    }

    static KeySlot* slotOf(ZAZ_DescramblerHandle channel) {
        return zaz_descrambler_mheg_ics_key_slot(zaz_descrambler_kind_channel(channel));
    }

    unsigned m_slots = 0;
};

TEST_F(DescramblerTest, ThirtyTwoChannelsOpenAndTheThirtyThirdDoesNot) {
    for (uint16_t pid = 0; pid < ZAZ_DESCRAMBLER_CHANNELS; ++pid) ASSERT_NE(nullptr, open(0x100 + pid)) << pid;
    EXPECT_EQ(nullptr, open(0x200));
    EXPECT_EQ(32u, zaz_descrambler_mheg_ics_slots_in_use());
}

TEST_F(DescramblerTest, TypeElevenIsRefusedAndLeavesTheChannelFree) {
    EXPECT_EQ(nullptr, open(0x100, 11));
    EXPECT_EQ(0u, zaz_descrambler_mheg_ics_slots_in_use());
    EXPECT_EQ(m_slots, ChipPlatform::instance().allocatedKeySlots());
    ZAZ_DescramblerHandle channel = open(0x100, 12);
    ASSERT_NE(nullptr, channel);
    EXPECT_EQ(KeySlot::ALGORITHM_AES128_CBC, slotOf(channel)->status().algorithm);
    // The same PID and type share the slot; closing either frees it.
    ZAZ_DescramblerHandle twin = open(0x100, 12);
    ASSERT_NE(nullptr, twin);
    EXPECT_NE(channel, twin);
    EXPECT_EQ(1u, zaz_descrambler_mheg_ics_slots_in_use());
    EXPECT_TRUE(ZAZ_DescramblerChannelClose(channel));
    EXPECT_EQ(0u, zaz_descrambler_mheg_ics_slots_in_use());
    EXPECT_TRUE(ZAZ_DescramblerChannelClose(twin));
    EXPECT_FALSE(ZAZ_DescramblerChannelClose(twin));
    EXPECT_FALSE(ZAZ_DescramblerChannelClose(nullptr));
}

TEST_F(DescramblerTest, KeysBeforeThePidIsDecodedAreKeptAndNotLoaded) {
    ZAZ_DescramblerHandle channel = open(0x1F9);
    ASSERT_NE(nullptr, channel);
    EXPECT_TRUE(ZAZ_DescramblerSetKeysAndIVs(channel, key16(), key16(), none(), none()));
    EXPECT_TRUE(zaz_descrambler_mheg_ics_pending(zaz_descrambler_kind_channel(channel)));
    EXPECT_FALSE(slotOf(channel)->status().keyLoaded[0]);
    // Plain key setting needs the chip channel.
    EXPECT_FALSE(ZAZ_DescramblerSetKeys(channel, key16(), key16()));
    // Once a capture has the PID, the keys go into the slot and the slot onto the channel.
    ZAZ_TPDataHandle capture = ZAZ_TPDataStart(ZAZ_TPDataDeviceOpen(0), 0x1F9, ignore, nullptr);
    ASSERT_NE(nullptr, capture);
    EXPECT_TRUE(ZAZ_DescramblerSetKeysAndIVs(channel, key16(), key16(), key16(), none()));
    KeySlot::Status status = slotOf(channel)->status();
    EXPECT_TRUE(status.keyLoaded[0] && status.keyLoaded[1] && status.ivLoaded[0]);
    EXPECT_FALSE(status.ivLoaded[1]);
    EXPECT_FALSE(zaz_descrambler_mheg_ics_pending(zaz_descrambler_kind_channel(channel)));
    PidChannel* pidChannel = Demux::instance().pidChannelByIndex(ZAZ_GetPidChannel(0x1F9));
    EXPECT_EQ(slotOf(channel), Demux::instance().keySlotOf(pidChannel));
    // A key longer than 32 bytes is refused; one of another size than 16 does not load.
    uint8_t big[33] = {};
    EXPECT_FALSE(ZAZ_DescramblerSetKeysAndIVs(channel, ZAZ_DescramblerKey{33, big}, none(), none(), none()));
    EXPECT_FALSE(ZAZ_DescramblerSetKeysAndIVs(channel, ZAZ_DescramblerKey{8, big}, none(), none(), none()));
    EXPECT_TRUE(ZAZ_DescramblerChannelClose(channel));
    EXPECT_EQ(nullptr, Demux::instance().keySlotOf(pidChannel));
    ZAZ_TPDataStop(capture);
}

TEST_F(DescramblerTest, SettingTheSamePidLeavesTheKeySlotAndAnotherMovesIt) {
    ZAZ_TPDataDeviceHandle device = ZAZ_TPDataDeviceOpen(0);
    ZAZ_TPDataHandle first = ZAZ_TPDataStart(device, 0x1F9, ignore, nullptr);
    ZAZ_DescramblerHandle channel = open(0x1F9);
    ASSERT_TRUE(ZAZ_DescramblerSetKeys(channel, key16(), none()));
    PidChannel* old = Demux::instance().pidChannelByIndex(ZAZ_GetPidChannel(0x1F9));
    EXPECT_TRUE(ZAZ_DescramblerSetPid(channel, 0x1F9));
    EXPECT_EQ(slotOf(channel), Demux::instance().keySlotOf(old));
    // A PID nothing decodes cannot be set.
    EXPECT_FALSE(ZAZ_DescramblerSetPid(channel, 0x300));
    EXPECT_EQ(0x1F9, zaz_descrambler_channel_pid(channel));
    ZAZ_TPDataStop(first);
    ZAZ_TPDataHandle second = ZAZ_TPDataStart(device, 0x1FA, ignore, nullptr);
    PidChannel* moved = Demux::instance().pidChannelByIndex(ZAZ_GetPidChannel(0x1FA));
    EXPECT_TRUE(ZAZ_DescramblerSetPid(channel, 0x1FA));
    EXPECT_EQ(slotOf(channel), Demux::instance().keySlotOf(moved));
    EXPECT_EQ(0x1FA, zaz_descrambler_channel_pid(channel));
    ZAZ_TPDataStop(second);
}

TEST_F(DescramblerTest, TheAlgorithmChangesForEverySlotThatDiffers) {
    ZAZ_DescramblerHandle a = open(0x101, 0);
    ZAZ_DescramblerHandle b = open(0x102, 13);
    EXPECT_TRUE(ZAZ_DescramblerSetAlgorithmForChannel(a, 12));
    EXPECT_EQ(KeySlot::ALGORITHM_AES128_CBC, slotOf(a)->status().algorithm);
    EXPECT_EQ(KeySlot::ALGORITHM_AES128_CBC, slotOf(b)->status().algorithm);
    EXPECT_FALSE(ZAZ_DescramblerSetAlgorithmForChannel(a, 7));
    EXPECT_EQ(KeySlot::ALGORITHM_AES128_CBC, slotOf(a)->status().algorithm);
    // Entries the kind does not have fail; the channel-less queries answer as they always do.
    EXPECT_FALSE(ZAZ_DescramblerAddPid(a, 0x103));
    EXPECT_FALSE(ZAZ_DescramblerSetProtectedKeys(a, key16(), key16()));
    EXPECT_FALSE(ZAZ_DescramblerCheckHandle(a));
    EXPECT_FALSE(ZAZ_DescramblerCheckHandle(nullptr));
    EXPECT_TRUE(ZAZ_DescramblerInvalidateCWPK(0x101, 0));
    EXPECT_EQ(1, ZAZ_DescramblerIsAlgorithmSupported(99));
    EXPECT_EQ(1, ZAZ_DescramblerGetNUID());
}

TEST_F(DescramblerTest, TheBissChannelNeverOpens) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(ZAZ_DescramblerChannelOpen_Biss(0x100, key16()));
    EXPECT_FALSE(ZAZ_DescramblerChannelClose_Biss());
    std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(std::string::npos, printed.find("[ZAZ_DescramblerChannelOpen_Biss] Failed to open descrambler channel!!! \n")) << printed;
    EXPECT_NE(std::string::npos, printed.find("[ZAZ_DescramblerChannelClose_Biss] Descrambler channel is not valid!!! \n")) << printed;
}

}  // namespace
