// The picture indexer's times: each unit's time since the first, across the 33-bit wrap, and
// across discontinuities where the time stamps jump back (a looped stream starting again) or far
// ahead, which go on by the last step instead.
#include "platform/chip/PictureIndexer.h"

#include "platform/chip/VideoStreamInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// A transport packet of PID 0x100 starting a video PES with the PTS (90 kHz).
std::vector<uint8_t> indexerPesPacket(uint64_t pts) {
    std::vector<uint8_t> p(188, 0xFF);
    p[0] = 0x47;
    p[1] = 0x41;  // payload unit start, PID 0x100
    p[2] = 0x00;
    p[3] = 0x10;  // payload only
    const uint8_t header[] = {0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0x80, 0x05};
    for (unsigned i = 0; i < sizeof header; ++i) p[4 + i] = header[i];
    p[13] = static_cast<uint8_t>(0x21 | ((pts >> 29) & 0x0E));
    p[14] = static_cast<uint8_t>(pts >> 22);
    p[15] = static_cast<uint8_t>(0x01 | ((pts >> 14) & 0xFE));
    p[16] = static_cast<uint8_t>(pts >> 7);
    p[17] = static_cast<uint8_t>(0x01 | ((pts << 1) & 0xFE));
    return p;
}

TEST(PictureIndexerTimes, TimesRunOnAcrossWrapsAndDiscontinuities) {
    const uint64_t wrap = uint64_t(1) << 33;
    struct Case {
        const char* what;
        std::vector<uint64_t> pts;
        std::vector<uint32_t> timesMs;
    };
    const Case cases[] = {
        {"steady pictures", {90000, 93600, 97200}, {0, 40, 80}},
        {"the 33-bit wrap", {wrap - 3600, 0, 3600}, {0, 40, 80}},
        {"a jump back (the stream started again)", {360000, 363600, 367200, 0, 3600}, {0, 40, 80, 120, 160}},
        {"a jump ahead of ten seconds", {0, 3600, 903600, 907200}, {0, 40, 80, 120}},
        {"a step of a second is no discontinuity", {0, 90000, 93600}, {0, 1000, 1040}},
        {"the first step after a jump is the default period", {0, 0 + 900000}, {0, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PictureIndexer indexer(true, VIDEO_CODEC_MPEG2);
        std::vector<uint32_t> times;
        for (size_t i = 0; i < c.pts.size(); ++i) {
            NavigationEntry entry{};
            std::vector<uint8_t> p = indexerPesPacket(c.pts[i]);
            ASSERT_TRUE(indexer.packet(p.data(), i * 188, &entry));
            EXPECT_EQ(c.pts[i], entry.timestamp);
            times.push_back(entry.timeMs);
        }
        EXPECT_EQ(c.timesMs, times);
    }
}

TEST(PictureIndexerTimes, AResetForgetsTheLastStep) {
    PictureIndexer indexer(true, VIDEO_CODEC_MPEG2);
    NavigationEntry entry{};
    for (uint64_t pts : {0ull, 9000ull}) indexer.packet(indexerPesPacket(pts).data(), 0, &entry);
    EXPECT_EQ(100u, entry.timeMs);
    indexer.reset();
    for (uint64_t pts : {500000ull, 0ull}) indexer.packet(indexerPesPacket(pts).data(), 0, &entry);
    EXPECT_EQ(40u, entry.timeMs);
}

}  // namespace
