// MHEG texts drawn by the running engine on a 1280 x 720 ARGB8888 OSD (an MHEG client of ours over
// a frame in memory): the scene of the crafted application "/osdtext" (tests/mheg/engine/crafted_apps.py)
// holds "Hill", whose "H", "i" and "l"s rise above the x-height, and "xxx", white on black. Set in scene
// space and scaled, every glyph lies inside its box and is drawn; laid out in OSD pixels by the
// font's scene metrics, the first baseline came too high and the whole-glyph clipping dropped the
// letters that rise above the capitals.
#include "ivra/diru/DiruMhegAccess.h"
#include "mheg/engine/MhegEngineServices.h"
#include "mheg/engine/MhegEngineTask.h"
#include "mheg/engine/MhegEventLoop.h"
#include "mheg/engine/MhegHostEntryPoints.h"
#include "tests/ivra/diru/RecordingDiruSetTop.h"
#include "tests/mheg/engine/MemoryDsmcc.h"
#include "tests/slx/selection/StubMHEGClient.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "utilities/AnyCommand.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace textontheosdtest {

constexpr int kWidth = 1280, kHeight = 720;

class FrameClient : public StubMHEGClient {
public:
    void getOsdResolution(unsigned* width, unsigned* height) const override { *width = kWidth, *height = kHeight; }
    zaze::ColourModel getOsdColourModel() const override { return zaze::ColourModel::ARGB8888; }
    int osdLock(void** buffer, int* pitch) override {
        *buffer = pixels.data();
        *pitch = kWidth * 4;
        return 1;
    }
    // Written by the engine's thread only.
    std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kWidth) * kHeight, 0);
};

// White pixels in the box (OSD pixels) of a frame, by column.
std::vector<int> whiteColumns(const std::vector<uint32_t>& frame, int left, int top, int width, int height) {
    std::vector<int> columns(size_t(width), 0);
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) columns[size_t(x - left)] += (frame[size_t(y) * kWidth + x] & 0xffffff) == 0xffffff;
    return columns;
}

// A full redraw on the engine's thread, and a copy of the frame taken there.
class RedrawAndCopy : public AnyCommand {
public:
    RedrawAndCopy(FrameClient& client, std::vector<uint32_t>& copy, std::atomic<bool>& ran) : m_client(client), m_copy(copy), m_ran(ran) {}
    void execute() override {
        forceScreenUpdate();
        ScreenUpdate();
        m_copy = m_client.pixels;
        m_ran.store(true);
    }

private:
    FrameClient& m_client;
    std::vector<uint32_t>& m_copy;
    std::atomic<bool>& m_ran;
};

// The glyphs' columns of ink, separated by blank columns: one count per glyph.
int glyphsIn(const std::vector<int>& columns) {
    int glyphs = 0;
    bool inGlyph = false;
    for (int column : columns) {
        if (column > 0 && !inGlyph) ++glyphs;
        inGlyph = column > 0;
    }
    return glyphs;
}

TEST(TextOnTheOsd, LettersRisingAboveTheCapitalsAreDrawnOnAScaledOsd) {
    TempRoot root;
    ASSERT_TRUE(runPythonPeer(std::string(QUOLT_SOURCE_DIR) + "/tests/mheg/engine/crafted_apps.py",
                              std::string(QUOLT_SOURCE_DIR) + "/tools '" + root.path() + "'"));
    MemoryDsmcc dsmcc;
    readCarouselTree(root.path(), "", dsmcc.files.files);
    ASSERT_EQ(1u, dsmcc.files.files.count("/osdtext"));
    diruhostfake::RecordingDiruSetTop setTop;
    setTop.current = 1;
    diruhostfake::InstalledSetTop installed(setTop);
    FrameClient client;
    DIRU_SetMhegClient(&client, nullptr);
    ASSERT_EQ(1, MHEG_EngineStart(&dsmcc));
    MhegEngineEntryPoints::install();
    ASSERT_TRUE(testsupport::waitFor([] { return isMhegTaskRunning(); }));
    MhegEngineEntryPoints::instance().mhegResume();
    ASSERT_TRUE(testsupport::waitFor([] { return getEngineState() == 2; }));
    MHEGEmulator_ApplicationStart("~//osdtext");
    EXPECT_TRUE(testsupport::waitFor([] { return mheg::presentation().name(true) == "DSM://e/osdtext.mhg"; }));
    // A full redraw on the engine's thread once the scene's start-up is done.
    std::vector<uint32_t> frame;
    std::atomic<bool> ran{false};
    EXPECT_TRUE(mheg::command_thread.enqueueCommand(new RedrawAndCopy(client, frame, ran)));
    EXPECT_TRUE(testsupport::waitFor([&] { return ran.load(); }));

    // The boxes scaled: x by 16/9, y by 5/4.
    if (ran.load()) {
        EXPECT_EQ(3, glyphsIn(whiteColumns(frame, 177, 375, 533, 75))) << "x x x";
        EXPECT_EQ(4, glyphsIn(whiteColumns(frame, 177, 250, 533, 75))) << "H i l l";
    }

    MhegEngineEntryPoints::remove();
    EXPECT_TRUE(MHEG_EngineStop());
    DIRU_SetMhegClient(nullptr, nullptr);
    setEngineState(0);
}

}  // namespace textontheosdtest
