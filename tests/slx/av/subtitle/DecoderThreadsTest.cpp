// The decoder with its threads: data given to the capture's call-back is parsed on the handler
// thread and drawn by the renderer thread on the plane it was shown on; a hide clears the plane
// at once; a reset drops what was queued.
#include "slx/av/subtitle/SolvaneDVBSubtitler.h"
#include "tests/slx/av/subtitle/SubtitleTestSupport.h"
#include "tests/support/DvbSubtitleWriter.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

using namespace subtitletest;
using W = testsupport::DvbSubtitleWriter;

namespace decoderthreadstest {

Bytes whitePage(unsigned version, unsigned state, unsigned x) {
    Bytes line = W::fourBitLine({{8, 7}});
    line.push_back(0xF0);
    Bytes out;
    for (const Bytes& p : {W::pageComposition(1, 30, version, state, {{0, x, 100}}),
                           W::regionComposition(1, 0, version, false, 8, 2, 2, 0, 0, 0, 0, {{1, 0, 0}}),
                           W::objectData(1, 1, version, false, line, Bytes()), W::endOfDisplaySet(1)})
        out.insert(out.end(), p.begin(), p.end());
    return W::pes(out, 9000);
}

TEST(SubtitleDecoderThreads, DataFromTheCaptureIsDrawnAndAHideClearsIt) {
    SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
    SolvaneDVBSubtitler decoder;
    ASSERT_TRUE(decoder.initialise(nullptr, nullptr, true));
    EXPECT_TRUE(decoder.start(0x1F9, 1, 1, nullptr));
    ASSERT_TRUE(decoder.show(plane.proxy.get()));
    Bytes pes = whitePage(0, 1, 100);
    // The capture hands the data over in pieces, as transport packets carry it.
    for (size_t at = 0; at < pes.size(); at += 184)
        SolvaneDVBSubtitler::dataCallback(&decoder, pes.data() + at, uint32_t(std::min<size_t>(184, pes.size() - at)), 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return plane.pixel(100, 100) == 0xFFFFFFFFu; }, 30000));
    // The next page moves the region.
    pes = whitePage(1, 0, 200);
    SolvaneDVBSubtitler::dataCallback(&decoder, pes.data(), uint32_t(pes.size()), 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return plane.pixel(200, 100) == 0xFFFFFFFFu; }, 30000));
    EXPECT_EQ(0u, plane.pixel(100, 100));
    ASSERT_TRUE(decoder.hide());
    EXPECT_EQ(0u, plane.pixel(200, 100)) << "the hide is a round trip: done when it returns";
    decoder.stop();
}

TEST(SubtitleDecoderThreads, SuspendedDecoderIgnoresShowAndData) {
    SubtitlePlane plane(osdplanes::ARGB8888, 720, 576);
    SolvaneDVBSubtitler decoder;
    ASSERT_TRUE(decoder.initialise(nullptr, nullptr, false));
    EXPECT_TRUE(decoder.start(0x1F9, 1, 1, nullptr));
    decoder.suspend(true);
    Bytes ignored = whitePage(0, 1, 300);
    SolvaneDVBSubtitler::dataCallback(&decoder, ignored.data(), uint32_t(ignored.size()), 0);
    EXPECT_FALSE(decoder.show(plane.proxy.get()));
    decoder.resume(true);
    EXPECT_TRUE(decoder.show(plane.proxy.get()));
    Bytes pes = whitePage(0, 1, 400);
    SolvaneDVBSubtitler::dataCallback(&decoder, pes.data(), uint32_t(pes.size()), 0);
    EXPECT_TRUE(testsupport::waitFor([&] { return plane.pixel(400, 100) == 0xFFFFFFFFu; }, 30000));
    EXPECT_EQ(0u, plane.pixel(300, 100)) << "the data given while suspended was dropped";
    decoder.stop();
}

}  // namespace decoderthreadstest
