// The IR receiver and its simulated RC-5 remote: the code layout, the toggle of each press, the
// frames of a hold, the repeat filter and the receiver's mode.
#include "platform/chip/ChipResult.h"
#include "platform/chip/IrInput.h"
#include "tests/support/StoppedStepClock.h"

#include <gtest/gtest.h>

#include <mutex>
#include <vector>

namespace {

struct Received {
    std::mutex mutex;
    std::vector<uint32_t> codes;
    std::vector<bool> preambleB;

    static void dataReady(void* context, int) {
        Received& received = *static_cast<Received*>(context);
        IrInput::Event event;
        unsigned count = 0;
        while (IrInput::instance().getEvents(&event, 1, &count) == CHIP_OK && count == 1) {
            bool b = false;
            IrInput::instance().getPreambleStatus(&b);
            std::lock_guard<std::mutex> lock(received.mutex);
            received.codes.push_back(event.code);
            received.preambleB.push_back(b);
        }
    }
};

class IrInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        IrInput::instance().reset();
        IrInput::Settings settings;
        IrInput::getDefaultSettings(&settings);
        settings.mode = IrInput::MODE_RC5;
        settings.repeatFilterTime = 113;
        settings.dataReady = ChipCallback{Received::dataReady, &m_received, 0};
        ASSERT_TRUE(IrInput::instance().open(0, settings));
    }
    void TearDown() override { IrInput::instance().reset(); }

    Received m_received;
};

TEST(IrInputCodeTest, Rc5CodesCarryCommandAddressToggleAndStartBits) {
    EXPECT_EQ(0x3000u | (8u << 6) | 12u, IrInput::rc5Code(IrInput::Rc5Frame{8, 12, false}));
    EXPECT_EQ(0x2000u | (1u << 11) | (31u << 6) | 0x3Fu, IrInput::rc5Code(IrInput::Rc5Frame{31, 127, true}));
    EXPECT_EQ(0x2000u | 1u, IrInput::rc5Code(IrInput::Rc5Frame{0, 65, false}));
}

TEST_F(IrInputTest, PressesFlipTheToggleAndExtendedCommandsReportPreambleB) {
    IrInput::instance().press(12);
    IrInput::instance().press(12);
    IrInput::instance().press(70, 3);
    IrInput::instance().waitIdle();
    std::vector<uint32_t> expected = {IrInput::rc5Code({8, 12, false}), IrInput::rc5Code({8, 12, true}),
                                      IrInput::rc5Code({3, 70, false})};
    EXPECT_EQ(expected, m_received.codes);
    EXPECT_EQ((std::vector<bool>{false, false, true}), m_received.preambleB);
}

TEST_F(IrInputTest, AHoldRepeatsItsFrameAndTheFilterDropsFramesTooClose) {
    // The clock stopped: the frames of the hold come as the test moves the time on.
    StoppedStepClock clock;
    IrInput::instance().hold(5, 3 * IrInput::FRAME_INTERVAL_MS);
    clock.advance(2 * IrInput::FRAME_INTERVAL_MS + IrInput::FRAME_INTERVAL_MS - 1);
    EXPECT_EQ(3u, m_received.codes.size());
    clock.advance(1);
    IrInput::instance().waitIdle();
    EXPECT_EQ(4u, m_received.codes.size());
    // The same frame again within the repeat filter time (113 ms after the last one received,
    // dropped or not) is dropped; at the filter time it is taken.
    m_received.codes.clear();
    const IrInput::Rc5Frame frame{8, 9, false};
    IrInput::instance().sendFrame(frame);
    IrInput::instance().sendFrame(frame);
    IrInput::instance().waitIdle();
    EXPECT_EQ(1u, m_received.codes.size());
    clock.advance(112);
    IrInput::instance().sendFrame(frame);
    IrInput::instance().waitIdle();
    EXPECT_EQ(1u, m_received.codes.size());
    clock.advance(113);
    IrInput::instance().sendFrame(frame);
    IrInput::instance().waitIdle();
    EXPECT_EQ(2u, m_received.codes.size());
}

// A key held from the keyboard: its frame repeats until it is let go, a tap sends one frame, and the
// next key held ends the one before (a remote sends one key at a time), with the toggle flipped.
TEST_F(IrInputTest, AKeyHeldUntilLetGoRepeatsUntilThenAndTheNextKeyEndsIt) {
    StoppedStepClock clock;
    IrInput& input = IrInput::instance();
    input.startHold(80);
    clock.advance(3 * IrInput::FRAME_INTERVAL_MS);
    EXPECT_EQ(4u, m_received.codes.size());
    input.endHold();
    clock.advance(IrInput::FRAME_INTERVAL_MS);
    input.waitIdle();
    EXPECT_EQ(4u, m_received.codes.size());
    for (uint32_t code : m_received.codes) EXPECT_EQ(IrInput::rc5Code({8, 80, false}), code);

    m_received.codes.clear();
    input.startHold(81);
    input.endHold();
    clock.advance(IrInput::FRAME_INTERVAL_MS);
    input.waitIdle();
    EXPECT_EQ((std::vector<uint32_t>{IrInput::rc5Code({8, 81, true})}), m_received.codes);

    m_received.codes.clear();
    input.startHold(16);
    clock.advance(IrInput::FRAME_INTERVAL_MS);
    input.startHold(17);
    clock.advance(2 * IrInput::FRAME_INTERVAL_MS);
    input.endHold();
    clock.advance(IrInput::FRAME_INTERVAL_MS);
    input.waitIdle();
    std::vector<uint32_t> expected = {IrInput::rc5Code({8, 16, false}), IrInput::rc5Code({8, 16, false}),
                                      IrInput::rc5Code({8, 17, true}), IrInput::rc5Code({8, 17, true})};
    EXPECT_EQ(expected, m_received.codes);
}

TEST_F(IrInputTest, AClosedReceiverOrAnotherModeReceivesNothing) {
    unsigned before = IrInput::instance().framesReceived();
    IrInput::instance().close();
    IrInput::instance().press(1);
    IrInput::instance().waitIdle();
    EXPECT_TRUE(m_received.codes.empty());
    EXPECT_EQ(before + 1, IrInput::instance().framesReceived());
    IrInput::Settings settings;
    IrInput::getDefaultSettings(&settings);
    settings.dataReady = ChipCallback{Received::dataReady, &m_received, 0};
    ASSERT_TRUE(IrInput::instance().open(0, settings));
    EXPECT_FALSE(IrInput::instance().open(0, settings));
    IrInput::instance().press(1);
    IrInput::instance().waitIdle();
    EXPECT_TRUE(m_received.codes.empty());
}

TEST_F(IrInputTest, TheWakeUpFilterIsKept) {
    EXPECT_FALSE(IrInput::instance().dataFilter(nullptr));
    EXPECT_EQ(CHIP_OK, IrInput::instance().enableDataFilter(IrInput::DataFilter{12, 127}));
    IrInput::DataFilter filter{};
    ASSERT_TRUE(IrInput::instance().dataFilter(&filter));
    EXPECT_EQ(12u, filter.pattern);
    EXPECT_EQ(127u, filter.mask);
}

}  // namespace
