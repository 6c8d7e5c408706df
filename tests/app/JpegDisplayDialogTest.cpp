// The picture viewer opened for a home-network controller's picture: the controller waits for the
// answer to its play, so every way the viewer ends, or gives the picture up, answers it, and each
// answer is the one of its own picture.
#include "app/UserPreferences.h"
#include "app/mediabrowser/JpegDisplayDialog.h"
#include "app/mediabrowser/PlayList.h"
#include "ivra/AnyImageInterface.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "tests/app/AppModalRun.h"
#include "tests/app/AppScreenRun.h"
#include "tests/support/WaitFor.h"
#include "ui_framework_src/UIDlnaDmrRequestMessage.h"
#include "ui_framework_src/UIImageDecodedNotificationMessage.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

using appscreen::AppScreenRun;

// Takes the decodes and never finishes one (a server that does not answer); or refuses them. The
// user data of each renderer decode taken and the aborts are counted (UI thread only).
class SilentImage : public AnyImageInterface {
public:
    explicit SilentImage(bool takes) : m_takes(takes) {}
    bool decode(const char*, unsigned, unsigned, bool, void*, bool) override { return m_takes; }
    bool startDecodeDlna(const IVRADlnaMediaObjectPtr&, unsigned, unsigned, void*) override { return m_takes; }
    bool startDecodeDlnaDmr(const IVRADlnaDmrSessionPtr&, unsigned, unsigned, void* userData) override {
        if (m_takes) rendererDecodes.push_back(userData);
        return m_takes;
    }
    void abortDecode() override { ++aborts; }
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

    std::vector<void*> rendererDecodes;
    int aborts = 0;

private:
    bool m_takes;
};

class Picture : public IVRADlnaDmrSession {
public:
    bool isImage() const override { return true; }
    UString getUrl() const override { return UString("http://127.0.0.1:9/picture.jpg"); }
    UString getProtocolInfo() const override { return UString("http-get:*:image/jpeg:*"); }
};

class CountedPlay : public IVRADlnaDmrRequest {
public:
    IVRADlnaDmrSessionPtr session() const override { return m_session; }
    int getType() const override { return PLAY_ITEM; }
    void reportSuccess() override { ++successes; }
    void reportFailed() override { ++failures; }
    std::atomic<int> successes{0}, failures{0};

private:
    IVRADlnaDmrSessionPtr m_session{new Picture};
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

// A controller sends a picture, then another before the first has come: the first decode is let go
// and its late result, whatever it is, answers neither play; the second's own result answers the
// second once.
TEST(JpegDisplayDialogRenderer, AnEarlierPicturesLateResultDoesNotAnswerTheNextPlay) {
    AppScreenRun run;
    ASSERT_TRUE(run.started);
    UserPreferences preferences(*run.screen.facade);
    SilentImage image(true);
    CountedPlay* first = new CountedPlay;
    CountedPlay* second = new CountedPlay;
    IVRADlnaDmrRequestPtr one(first), two(second);
    JpegPlayList none;
    std::unique_ptr<JpegDisplayDialog> viewer;
    run.run([&] {
        viewer.reset(new JpegDisplayDialog(run.ui(), *run.context, preferences, &none, false, &image, 0, IVRADlnaDevicePtr()));
        viewer->setDlnaDmrDecode(one);
    });
    auto decodes = [&] {
        std::vector<void*> taken;
        run.run([&] { taken = image.rendererDecodes; });
        return taken;
    };
    {
        appscreen::AppModalRun m(run, [&] { return viewer->doModal(); }, [&] { return viewer->isRunning(); });
        ASSERT_TRUE(m.opened);
        ASSERT_TRUE(testsupport::waitFor([&] { return decodes().size() == 1; }));
        int abortsBefore = 0;
        run.run([&] { abortsBefore = image.aborts; });
        // Handed to the viewer on the UI thread, as the application offers it to the open dialogs.
        run.run([&] { viewer->handleMessage(UIDlnaDmrRequestMessage(two)); });
        ASSERT_TRUE(testsupport::waitFor([&] { return decodes().size() == 2; }));
        const std::vector<void*> tags = decodes();
        EXPECT_NE(tags[0], tags[1]);
        int abortsAfter = 0;
        run.run([&] { abortsAfter = image.aborts; });
        EXPECT_GT(abortsAfter, abortsBefore) << "the first picture's decode is let go";
        EXPECT_EQ(1, first->failures.load()) << "the replaced play is answered failed";
        for (auto result : {UIImageDecodedNotificationMessage::DECODED, UIImageDecodedNotificationMessage::FAILED}) {
            run.run([&] { viewer->handleMessage(UIImageDecodedNotificationMessage(result, UString(), tags[0])); });
            EXPECT_EQ(0, second->successes.load() + second->failures.load()) << int(result);
        }
        run.run([&] { viewer->handleMessage(UIImageDecodedNotificationMessage(UIImageDecodedNotificationMessage::DECODED, UString(), tags[1])); });
        EXPECT_EQ(1, second->successes.load());
        JpegDisplayDialog::State state = JpegDisplayDialog::SINGLE_DECODING;
        run.run([&] { state = viewer->state(); });
        EXPECT_EQ(JpegDisplayDialog::SINGLE, state);
        m.key(ZAZ_KEY_EXIT);
        m.end();
    }
    run.run([&] { viewer.reset(); });
    EXPECT_EQ(1, first->failures.load() + first->successes.load());
    EXPECT_EQ(1, second->successes.load());
    EXPECT_EQ(0, second->failures.load());
}
