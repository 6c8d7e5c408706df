// Key slots and the DMA engine of the simulated chip, with openssl's command line as the
// independent AES: a transport slot descrambles the payload of the packets of its PID channels
// (AES-128 ECB, CBC and CTR, even and odd keys by the scrambling control), and a memory slot
// transforms DMA buffers, the bytes after the last whole block left clear.
#include "platform/chip/ChipPlatform.h"
#include "platform/chip/ChipResult.h"
#include "platform/chip/Demux.h"
#include "platform/chip/KeySlot.h"
#include "tests/support/DvrStreams.h"
#include "tests/support/PacketCollector.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using mediatest::Bytes;
using mediatest::opensslAes;

// The seed alone fixes the bytes, since the standard defines the sequence of mt19937, so a failing
// packet can be rebuilt exactly. The cast keeps the low 8 bits of each 32-bit output.
Bytes randomBytes(size_t n, unsigned seed) {
    std::mt19937 generator(seed);
    Bytes bytes(n);
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(generator());
    return bytes;
}

// The two keys differ, as do the two IVs, so a packet descrambled with the other entry's material
// cannot match the expected bytes.
const Bytes kEvenKey = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const Bytes kOddKey = {0x0f, 0x1e, 0x2d, 0x3c, 0x4b, 0x5a, 0x69, 0x78, 0x87, 0x96, 0xa5, 0xb4, 0xc3, 0xd2, 0xe1, 0xf0};
const Bytes kEvenIv = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
const Bytes kOddIv = {16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};

// A packet of PID 0x123 with an adaptation field of `adaptation` bytes (0 none) and a random payload.
Bytes clearPacket(unsigned adaptation, unsigned seed) {
    Bytes p(188, 0);
    p[0] = 0x47;
    p[1] = 0x01;
    p[2] = 0x23;
    // 0x30 announces an adaptation field and a payload, 0x10 a payload only. The low four bits are
    // the continuity counter, and the top two stay 0, which marks the packet as not scrambled.
    // With adaptation 14 and seed 2 the byte is 0x32.
    p[3] = static_cast<uint8_t>((adaptation ? 0x30 : 0x10) | (seed & 0x0F));
    unsigned payload = 4;
    if (adaptation) {
        // The length byte does not count itself, so a field of 14 bytes stores 13.
        p[4] = static_cast<uint8_t>(adaptation - 1);
        for (unsigned i = 5; i < 4 + adaptation; ++i) p[i] = 0xFF;
        // The flags byte exists only when the length is at least 1. A field of one byte is just
        // its length, 0, and its payload begins at offset 5.
        if (adaptation > 1) p[5] = 0x00;
        payload = 4 + adaptation;
    }
    Bytes body = randomBytes(188 - payload, seed);
    std::copy(body.begin(), body.end(), p.begin() + payload);
    return p;
}

// The packet scrambled the way a headend using openssl would: the payload in the mode, the bytes
// after the last whole block clear for ECB and CBC.
Bytes scramble(const Bytes& clear, unsigned adaptation, const std::string& mode, bool odd) {
    // The offset comes from the argument and not from the packet, so `adaptation` must be the
    // value given to clearPacket.
    unsigned payload = adaptation ? 4 + adaptation : 4;
    Bytes body(clear.begin() + payload, clear.end());
    // CTR covers any length. For ECB and CBC, 184 bytes give 176 and 170 give 160.
    size_t length = mode == "ctr" ? body.size() : body.size() - body.size() % 16;
    Bytes part(body.begin(), body.begin() + static_cast<std::ptrdiff_t>(length));
    // The IV starts afresh with each packet: no chaining or counter carries over from the one
    // before.
    Bytes iv = mode == "ecb" ? Bytes() : (odd ? kOddIv : kEvenIv);
    Bytes encrypted = opensslAes(mode, odd ? kOddKey : kEvenKey, iv, part, false);
    // A function that returns a value cannot use ASSERT, so a wrong length is reported and the
    // function goes on.
    EXPECT_EQ(part.size(), encrypted.size());
    // Starting from the clear packet keeps the header, the adaptation field and the clear tail as
    // they were.
    Bytes out = clear;
    std::copy(encrypted.begin(), encrypted.end(), out.begin() + payload);
    // The two top bits select the key entry: 0x80 even, 0xC0 odd. A clear 0x11 becomes 0x91 for
    // the even key, and 0x32 becomes 0xF2 for the odd one.
    out[3] = static_cast<uint8_t>((out[3] & 0x3F) | (odd ? 0xC0 : 0x80));
    return out;
}

class KeySlotTest : public ::testing::Test {
protected:
    // Runs after a failed ASSERT too, so the slots are given back however a test ends. A test that
    // frees a slot itself must take it out of m_slots first.
    void TearDown() override {
        for (KeySlot* slot : m_slots) ChipPlatform::instance().freeKeySlot(slot);
        Demux::instance().reset();
    }

    // Returns a configured slot without keys and records it for TearDown. The defaults are read
    // first, so only the fields a test depends on are set here.
    KeySlot* allocate(int engine, int algorithm, int operation) {
        KeySlot::Settings settings;
        KeySlot::getDefaultSettings(&settings);
        settings.engine = engine;
        KeySlot* slot = ChipPlatform::instance().allocateKeySlot(settings);
        EXPECT_NE(nullptr, slot);
        KeySlot::AlgorithmSettings algorithmSettings;
        KeySlot::getDefaultAlgorithmSettings(&algorithmSettings);
        algorithmSettings.algorithm = algorithm;
        algorithmSettings.operation = operation;
        EXPECT_EQ(CHIP_OK, slot->configAlgorithm(algorithmSettings));
        m_slots.push_back(slot);
        return slot;
    }

    std::vector<KeySlot*> m_slots;
};

// Pairs the mode name that scramble and opensslAes take with the slot's constant for the same
// cipher; the two must agree in each row.
struct ModeCase {
    const char* mode;
    int algorithm;
};

const ModeCase kModes[] = {{"ecb", KeySlot::ALGORITHM_AES128_ECB}, {"cbc", KeySlot::ALGORITHM_AES128_CBC}, {"ctr", KeySlot::ALGORITHM_AES128_CTR}};

TEST_F(KeySlotTest, ATransportSlotDescramblesEvenAndOddPacketsOfItsChannelAsOpensslScrambledThem) {
    for (const ModeCase& m : kModes) {
        SCOPED_TRACE(m.mode);
        KeySlot* slot = allocate(KeySlot::ENGINE_TRANSPORT, m.algorithm, KeySlot::OPERATION_DECRYPT);
        ASSERT_EQ(CHIP_OK, slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, kEvenKey.data(), 16));
        ASSERT_EQ(CHIP_OK, slot->loadClearKey(KeySlot::ENTRY_ODD, KeySlot::FORM_KEY, kOddKey.data(), 16));
        // The IVs are loaded for ECB as well, where scramble uses none: the load must succeed and
        // leave the ECB result unchanged.
        ASSERT_EQ(CHIP_OK, slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_IV, kEvenIv.data(), 16));
        ASSERT_EQ(CHIP_OK, slot->loadClearKey(KeySlot::ENTRY_ODD, KeySlot::FORM_IV, kOddIv.data(), 16));
        DemuxInput* input = Demux::instance().playback(1);
        PidChannel* channel = Demux::instance().openPidChannel(input, 0x123);
        ASSERT_TRUE(Demux::instance().setKeySlot(channel, slot));
        testsupport::PacketCollector log;
        Demux::instance().attachConsumer(channel, &log);
        // Payloads of 184 bytes (8 clear at the end for ECB and CBC) and of 170 (10 clear).
        Bytes expected;
        Bytes fed;
        // The sizes alternate in step with the keys: packets 0 and 2 are even with 184 bytes of
        // payload, 1 and 3 odd with 170.
        unsigned adaptations[] = {0, 14, 0, 14};
        for (unsigned i = 0; i < 4; ++i) {
            Bytes clear = clearPacket(adaptations[i], i + 1);
            expected.insert(expected.end(), clear.begin(), clear.end());
            Bytes scrambled = scramble(clear, adaptations[i], m.mode, i % 2 == 1);
            fed.insert(fed.end(), scrambled.begin(), scrambled.end());
        }
        input->deliverPackets(fed.data(), 4);
        // The expected packets are the clear ones, header included, so descrambling must also
        // reset the scrambling control, as from 0x91 to 0x11.
        EXPECT_EQ(expected, log.packets());
        // Each mode has a slot of its own, so the count starts from zero on every turn.
        EXPECT_EQ(4u, slot->status().packetsProcessed);
        // The collector is local to this turn of the loop, so it is detached before it goes out of
        // scope.
        Demux::instance().detachConsumer(channel, &log);
        Demux::instance().closePidChannel(channel);
    }
}

TEST_F(KeySlotTest, ClearPacketsAndPacketsOfAnEntryWithoutKeyPassUntouched) {
    KeySlot* slot = allocate(KeySlot::ENGINE_TRANSPORT, KeySlot::ALGORITHM_AES128_ECB, KeySlot::OPERATION_DECRYPT);
    ASSERT_EQ(CHIP_OK, slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, kEvenKey.data(), 16));
    DemuxInput* input = Demux::instance().playback(1);
    PidChannel* channel = Demux::instance().openPidChannel(input, 0x123);
    ASSERT_TRUE(Demux::instance().setKeySlot(channel, slot));
    testsupport::PacketCollector log;
    Demux::instance().attachConsumer(channel, &log);
    Bytes clear = clearPacket(0, 3);
    Bytes odd = scramble(clearPacket(0, 4), 0, "ecb", true);
    Bytes fed = clear;
    fed.insert(fed.end(), odd.begin(), odd.end());
    input->deliverPackets(fed.data(), 2);
    // The odd packet comes out still scrambled and still marked so, its byte 3 being 0xD4, and
    // neither packet counts as processed.
    EXPECT_EQ(fed, log.packets());
    EXPECT_EQ(0u, slot->status().packetsProcessed);
    // Freed, the slot leaves the channel.
    ChipPlatform::instance().freeKeySlot(slot);
    // TearDown would otherwise free the same slot a second time.
    m_slots.clear();
    EXPECT_EQ(nullptr, Demux::instance().keySlotOf(channel));
    Demux::instance().detachConsumer(channel, &log);
    Demux::instance().closePidChannel(channel);
}

TEST_F(KeySlotTest, KeysOfAnotherSizeAndMemorySlotsOnChannelsAreRefused) {
    KeySlot* slot = allocate(KeySlot::ENGINE_TRANSPORT, KeySlot::ALGORITHM_AES128_ECB, KeySlot::OPERATION_DECRYPT);
    Bytes longKey(32, 1);
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, slot->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, longKey.data(), 32));
    // Key and size are acceptable here; the entry number 2 alone causes the refusal.
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, slot->loadClearKey(2, KeySlot::FORM_KEY, kEvenKey.data(), 16));
    KeySlot::AlgorithmSettings unknown;
    KeySlot::getDefaultAlgorithmSettings(&unknown);
    unknown.algorithm = 1;
    EXPECT_EQ(CHIP_ERROR_NOT_SUPPORTED, slot->configAlgorithm(unknown));
    KeySlot* memory = allocate(KeySlot::ENGINE_MEMORY, KeySlot::ALGORITHM_AES128_ECB, KeySlot::OPERATION_ENCRYPT);
    PidChannel* channel = Demux::instance().openPidChannel(Demux::instance().playback(1), 0x123);
    EXPECT_FALSE(Demux::instance().setKeySlot(channel, memory));
    Demux::instance().closePidChannel(channel);
    Bytes buffer(32, 0);
    // The engine is right but no key was loaded, which gives a different error from a slot of the
    // wrong engine.
    EXPECT_EQ(CHIP_ERROR_NOT_AVAILABLE, ChipPlatform::instance().openDma()->transfer(memory, buffer.data(), buffer.size()));
    // This slot has no key either, as both loads above were refused, yet the error is the bad
    // argument: the wrong engine is reported ahead of the missing key.
    EXPECT_EQ(CHIP_ERROR_BAD_ARGUMENT, ChipPlatform::instance().openDma()->transfer(slot, buffer.data(), buffer.size()));
}

TEST_F(KeySlotTest, TheDmaEngineEncryptsWholeBlocksAsOpensslDoesAndLeavesTheTailClear) {
    KeySlot* encrypt = allocate(KeySlot::ENGINE_MEMORY, KeySlot::ALGORITHM_AES128_ECB, KeySlot::OPERATION_ENCRYPT);
    KeySlot* decrypt = allocate(KeySlot::ENGINE_MEMORY, KeySlot::ALGORITHM_AES128_ECB, KeySlot::OPERATION_DECRYPT);
    ASSERT_EQ(CHIP_OK, encrypt->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, kEvenKey.data(), 16));
    ASSERT_EQ(CHIP_OK, decrypt->loadClearKey(KeySlot::ENTRY_EVEN, KeySlot::FORM_KEY, kEvenKey.data(), 16));
    Bytes clear = randomBytes(188 * 9, 7);  // 1692 bytes: 105 blocks and 12 bytes
    // The transfer works in place, so the clear bytes are kept apart for both comparisons.
    Bytes buffer = clear;
    Dma* dma = ChipPlatform::instance().openDma();
    ASSERT_EQ(CHIP_OK, dma->transfer(encrypt, buffer.data(), buffer.size()));
    // Integer division drops the remainder: 1692 / 16 * 16 = 1680, which leaves the tail of 12
    // bytes.
    size_t whole = clear.size() / 16 * 16;
    Bytes byOpenssl = opensslAes("ecb", kEvenKey, Bytes(), Bytes(clear.begin(), clear.begin() + static_cast<std::ptrdiff_t>(whole)), false);
    // std::equal below takes its length from this result, so a short one would compare fewer bytes
    // and could still pass.
    ASSERT_EQ(whole, byOpenssl.size());
    EXPECT_TRUE(std::equal(byOpenssl.begin(), byOpenssl.end(), buffer.begin()));
    EXPECT_TRUE(std::equal(clear.begin() + static_cast<std::ptrdiff_t>(whole), clear.end(), buffer.begin() + static_cast<std::ptrdiff_t>(whole)));
    // A second slot with the same key brings back the whole buffer, so the tail has to pass
    // unchanged in both directions.
    ASSERT_EQ(CHIP_OK, dma->transfer(decrypt, buffer.data(), buffer.size()));
    EXPECT_EQ(clear, buffer);
}

}  // namespace
