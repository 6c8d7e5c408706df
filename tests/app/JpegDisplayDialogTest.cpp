// The picture viewer opened for a home-network controller's picture: the controller waits for the
// answer to its play, so every way the viewer ends, or gives the picture up, answers it.
#include "app/UserPreferences.h"
#include "app/mediabrowser/JpegDisplayDialog.h"
#include "app/mediabrowser/PlayList.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace {

using appscreen::AppScreenRun;

// Takes the decodes and never finishes one (a server that does not answer); or refuses them.
class SilentImage : public AnyImageInterface {
public:
    explicit SilentImage(bool takes) : m_takes(takes) {}
    bool decode(const char*, unsigned, unsigned, bool, void*, bool) override { return m_takes; }
    bool startDecodeDlna(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, void*) override { return m_takes; }
    bool startDecodeDlnaDmr(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, void*) override { return m_takes; }
    void abortDecode() override {}
    bool display(int, int, int, int, bool) override { return true; }
    bool clear(int, int, int, int) override { return true; }
    bool clear() override { return true; }
    bool rotateClockwise(int, int, int, int, bool) override { return true; }
    bool rotateAntiClockwise(int, int, int, int, bool) override { return true; }
    bool rotateClockwiseAndDisplay(int, int, int, int, bool) override { return true; }
    bool rotateAntiClockwiseAndDisplay(int, int, int, int, bool) override { return true; }
    bool resizeImageToFitArea(unsigned, unsigned, bool) override { return true; }
    bool zoomImage(ZoomMode, unsigned, unsigned) override { return true; }
    bool resetZoom(unsigned, unsigned, bool) override { return true; }
    ZoomMode getZoom() override { return ZOOM_MODE_1; }
    bool moveZoom(ZoomMoveType, unsigned, unsigned) override { return true; }
    bool decodeEXIF(const char*, EXIFDetails*) override { return false; }
    bool initialise() override { return true; }
    bool attach(AnyImageIFEventsObserver&) override { return true; }
    bool detach(AnyImageIFEventsObserver&) override { return true; }
    unsigned planeWidth() override { return 1280; }
    unsigned planeHeight() override { return 720; }
    bool display(const IVRARect&) override { return true; }
    bool rotate(int, bool) override { return true; }
    bool getHardImageDecode() override { return false; }
    bool save(bool) override { return false; }

private:
    bool m_takes;
};

class CountedPlay : public IVRADlnaDmrRequest {
public:
    int getType() const override { return PLAY_ITEM; }
    void reportSuccess() override { ++successes; }
    void reportFailed() override { ++failures; }
    std::atomic<int> successes{0}, failures{0};
};

}  // namespace

TEST(JpegDisplayDialogRenderer, ThePlayOfAPictureNotShownIsAnsweredFailedOnce) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    for (bool decodeTaken : {true, false}) {
        SilentImage image(decodeTaken);
        CountedPlay* play = new CountedPlay;
        IVRADlnaDmrRequestPtr request(play);
        JpegPlayList none;
        std::unique_ptr<JpegDisplayDialog> viewer;
        run.run([&] {
            viewer.reset(new JpegDisplayDialog(run.ui(), *run.context, preferences, &none, false, &image, 0, IVRADlnaDevicePtr()));
            viewer->setDlnaDmrDecode(request);
        });
        {
            appscreen::AppModalRun m(run, [&] { return viewer->doModal(); }, [&] { return viewer->isRunning(); });
            ASSERT_TRUE(m.opened) << decodeTaken;
            // The viewer left while its picture never came (or could not be asked for).
            m.key(ZAZ_KEY_EXIT);
            m.end();
        }
        run.run([&] { viewer.reset(); });
        EXPECT_EQ(0, play->successes.load()) << decodeTaken;
        EXPECT_EQ(1, play->failures.load()) << decodeTaken;
    }
}

TEST(JpegDisplayDialogRenderer, APlayReplacedByTheNextPictureIsAnsweredFailed) {
    SilentImage image(true);
    CountedPlay* first = new CountedPlay;
    CountedPlay* second = new CountedPlay;
    IVRADlnaDmrRequestPtr one(first), two(second);
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    JpegPlayList none;
    run.run([&] {
        JpegDisplayDialog viewer(run.ui(), *run.context, preferences, &none, false, &image, 0, IVRADlnaDevicePtr());
        viewer.setDlnaDmrDecode(one);
        viewer.setDlnaDmrDecode(two);
        EXPECT_EQ(1, first->failures.load());
        EXPECT_EQ(0, second->failures.load() + second->successes.load());
    });
    EXPECT_EQ(1, second->failures.load());
}
