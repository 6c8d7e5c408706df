// A text box of twelve lines in the running receiver, scrolled by keys at the simulated remote
// (the console's test keys, taken by the thread "remote"): each key goes through the key press
// manager, the UI application client's publisher, the bridge and the UI thread's key road to the
// box, and the next saved screen of display 0 (read with PIL) shows the text moved while what is
// above the box stays. The screens are kept among the test's artefacts.
#include "ivra/IVRAControlInterface.h"
#include "ivra/StandardSettop.h"
#include "ivra/UIAppClient.h"
#include "ivra/UIFactory.h"
#include "platform/chip/VideoDecoder.h"
#include "porting/media/zaz_osd_screen.h"
#include "tests/support/PythonPeer.h"
#include "tests/support/TempRoot.h"
#include "tests/support/WaitFor.h"
#include "tests/ui_framework_src/UIFrameworkTestSupport.h"
#include "tests/ui_framework_src/UIWidgetsTestSupport.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "porting/system/zaz_settings.h"
#include "ui_framework_src/UISurface.h"
#include "ui_framework_src/UITextBox.h"
#include "ui_framework_src/UIVideo.h"
#include "ui_framework_src/UIWindowBuilder.h"
#include "utilities/os/zidad_debug.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace uitextboxinthereceivertest {

const unsigned kWaitMs = 60000;
// The keys of the box: "down" a line, "program down" a page.
const int kLineDown = 523;
const int kPageDown = 548;

uiframeworktestsupport::TestApp* g_boxApp = nullptr;

class BoxAppFactory : public UIFactory {
public:
    SolvaneUser* createUIApp() override { return g_boxApp = new uiframeworktestsupport::TestApp; }
};

void createBoxAppFactory() {
    if (UIFactory::instance() == nullptr) UIFactory::setInstance(new BoxAppFactory);
}

// Twelve lines "Line 1" to "Line 12".
UString boxTwelveLines() {
    std::string text;
    for (int i = 1; i <= 12; ++i) text += (i > 1 ? "\r" : "") + std::string("Line ") + std::to_string(i);
    return UString(text.c_str());
}

UIWindowStyle boxFrame(unsigned char fill) {
    UIWindowStyle style;
    style.fillColour = fill;
    style.borderColour = uiwidgetstest::White;
    style.borderWidth = 2;
    return style;
}

// A plain framed window: one surface as large as what its frame touches.
class BoxFrameWindow : public UIWindow {
public:
    BoxFrameWindow(UIFramework& framework, int id) : UIWindow(framework, id) {}
    void create(const IVRARect& rect, UIWindowStyle style) {
        setWindowRect(rect);
        UISurface* surface = createSurface(rect, true, false);
        UIWindow::create();
        m_framework.windowBuilder()->drawWindow(surface, style, IVRARect(0, 0, rect.width(), rect.height()));
    }
};

// The width and height a PNG's header gives; 0 when the file is not a PNG.
void boxPngSize(const std::string& path, unsigned& width, unsigned& height) {
    unsigned char header[24] = {};
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    width = height = 0;
    if (!in || header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return;
    width = (unsigned(header[16]) << 24) | (unsigned(header[17]) << 16) | (unsigned(header[18]) << 8) | header[19];
    height = (unsigned(header[20]) << 24) | (unsigned(header[21]) << 16) | (unsigned(header[22]) << 8) | header[23];
}

class TextBoxInTheReceiver : public ::testing::Test {
protected:
    void SetUp() override {
        mkdir(QUOLT_UI_RECEIVER_SCREENS, 0755);
        setUIFactoryMaker(createBoxAppFactory);
        setTop.reset(new StandardSettop);
        ASSERT_TRUE(setTop->initialise(nullptr));
        ASSERT_TRUE(testsupport::waitFor([] { return g_boxApp != nullptr && g_boxApp->inits.load() == 1; }, kWaitMs));
        table.environment.textBoxStyle.windowStyle = boxFrame(uiwidgetstest::Black);
        table.environment.videoStyle.windowStyle = boxFrame(uiwidgetstest::Black);
        table.environment.videoStyle.windowStyle.borderWidth = 4;
        table.environment.videoStyle.videoColour = uiwidgetstest::Transparent;
        UITextBoxStyle& style = table.environment.textBoxStyle;
        style.textStyle.lineSpacing = 20;
        style.textStyle.textColour = uiwidgetstest::White;
        style.textStyle.leftMargin = 4;
        style.scrollBarWidth = 12;
        style.scrollBarStyle.backgroundStyle = boxFrame(uiwidgetstest::Black);
        style.scrollBarStyle.backgroundStyle.borderWidth = 0;
        style.scrollBarStyle.barStyle = boxFrame(uiwidgetstest::Yellow);
        style.scrollBarStyle.barStyle.borderWidth = 0;
        style.verticalScrollBarPlacement = 2;
        style.pageOverlap = 1;
        style.lineDownKey = kLineDown;
        style.pageDownKey = kPageDown;
        app().onUIThread([&] { installed = app().framework().resourceManager()->setCurrentResourceTable(table); });
        ASSERT_TRUE(installed);
        int width = 0, height = 0;
        app().framework().uiControlInterface()->getOSDScreenResolution(1, width, height);
        osdWidth = width;
        osdHeight = height;
        ASSERT_GT(osdWidth, 0);
        ASSERT_GT(osdHeight, 0);
    }
    void TearDown() override {
        if (setTop) setTop->exitApplication();
        setTop.reset();
        g_boxApp = nullptr;
        setUIFactoryMaker(nullptr);
    }
    uiframeworktestsupport::TestApp& app() { return *g_boxApp; }

    // Saves display 0 as name and returns its path (empty when it could not be saved); the
    // rectangle of OSD pixels (l, t, r, b) in the screen's pixels.
    std::string save(const std::string& name) {
        std::string path = std::string(QUOLT_UI_RECEIVER_SCREENS) + "/" + name + ".png";
        // Under the OSD lock: the UI thread's updates compose into the frame being read.
        if (!zaz_osd_save_screen_png(display, path)) return std::string();
        boxPngSize(path, screenWidth, screenHeight);
        return path;
    }
    std::string onScreen(int l, int t, int r, int b) const {
        std::ostringstream s;
        s << l * int(screenWidth) / osdWidth << "," << t * int(screenHeight) / osdHeight << "," << r * int(screenWidth) / osdWidth << ","
          << b * int(screenHeight) / osdHeight;
        return s.str();
    }
    // Saves the screen until the PIL peer's check of it holds (true) or the wait ends; the
    // composition reaches the display on its own clock.
    bool saveUntil(const std::string& name, const std::string& peer, std::function<std::string(const std::string&)> arguments,
                   std::string& path) {
        return testsupport::waitFor(
            [&] {
                path = save(name);
                return !path.empty() && screenWidth != 0 &&
                       runPythonPeer(std::string(QUOLT_UI_PEERS) + "/" + peer, arguments(path));
            },
            kWaitMs);
    }
    void press(const char* key) {
        std::string line = key;
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        ASSERT_TRUE(DebugCommandList::instance().call(buffer.data()));
    }

    TempRoot root;
    std::unique_ptr<StandardSettop> setTop;
    uiwidgetstest::TestResourceTable table;
    bool installed = false;
    int osdWidth = 0;
    int osdHeight = 0;
    unsigned screenWidth = 0;
    unsigned screenHeight = 0;
    // The display saved: 0, the high-definition output.
    unsigned display = 0;
};

TEST_F(TextBoxInTheReceiver, KeysAtTheRemoteScrollTheTextOnScreen) {
    UITextBox box(app().framework());
    bool created = false;
    app().onUIThread([&] {
        created = box.create(3, boxTwelveLines(), IVRARect(100, 100, 304, 204), nullptr, nullptr, -1);
        app().attachChildTarget(box);
    });
    ASSERT_TRUE(created);
    ASSERT_EQ(5, box.getNumberOfVisibleLines());
    ASSERT_EQ(12, box.getNumberOfLinesOfText());
    std::string previous;
    ASSERT_TRUE(saveUntil("receiver_text_box_top", "check_screen.py",
                          [&](const std::string& path) { return path + " " + onScreen(104, 104, 280, 200) + "~ffffff"; }, previous))
        << "the text shows";

    const struct {
        const char* key;
        int offset;
        const char* name;
    } steps[] = {{"key_down", 20, "receiver_text_box_line_down"}, {"key_progdown", 100, "receiver_text_box_page_down"}};
    for (const auto& s : steps) {
        press(s.key);
        int offset = -1;
        EXPECT_TRUE(testsupport::waitFor(
            [&] {
                app().onUIThread([&] { offset = box.scrollOffset().y; });
                return offset == s.offset;
            },
            kWaitMs))
            << s.name << ": offset " << offset;
        std::string now;
        EXPECT_TRUE(saveUntil(s.name, "compare_screens.py",
                              [&](const std::string& path) { return previous + " " + path + " " + onScreen(104, 104, 280, 200) + " differ"; },
                              now))
            << s.name << ": the text moved";
        EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/compare_screens.py",
                                  previous + " " + now + " " + onScreen(0, 0, osdWidth, 98) + " same"))
            << s.name << ": nothing above the box changed";
        previous = now;
    }
    EXPECT_TRUE(runPythonPeer(std::string(QUOLT_UI_PEERS) + "/check_screen.py", previous + " " + onScreen(104, 104, 280, 200) + "~ffffff"))
        << "text still shows";
    // A key that is none of the box's passes on to the application.
    int before = app().countSeen(UIKeyPressMessage::MessageType);
    press("key_key7");
    EXPECT_TRUE(testsupport::waitFor([&] { return app().countSeen(UIKeyPressMessage::MessageType) == before + 1; }, kWaitMs));
    app().onUIThread([&] {
        app().detachChildTarget(box);
        box.destroy();
    });
}

// A video window over a grey window: the picture (the decoders' test pattern where video runs,
// here in place of the held splash picture the UI shows) appears only through the video window's inner rectangle, scaled
// there through the control facade; the grey around it stays. Display 1, the standard-definition
// output, as the high-definition one shows no video on a box without its copy-protection keys.
TEST_F(TextBoxInTheReceiver, TheVideoShowsOnlyThroughTheVideoWindowsInnerRectangle) {
    display = 1;
    // The decoders' test pattern in place of the decoded splash picture: its bars show where the
    // picture lies.
    struct TestPattern {
        TestPattern() { VideoDecoder::setTestPattern(true); }
        ~TestPattern() { VideoDecoder::setTestPattern(false); }
    } pattern;
    BoxFrameWindow grey(app().framework(), 1);
    UIVideo video(app().framework());
    UIAppClient* client = app().framework().uiControlInterface()->getUIAppClient();
    ASSERT_NE(nullptr, client);
    const unsigned char* frame = nullptr;
    uint32_t size = 0;
    int type = 0;
    ASSERT_TRUE(ZAZ_GetDataServiceSplashIframe(&frame, &size, &type));
    const IVRARect inner(osdWidth / 2, osdHeight / 2, osdWidth - 40, osdHeight - 40);
    bool shown = false;
    app().onUIThread([&] {
        grey.create(IVRARect(20, 20, osdWidth - 20, osdHeight - 20), boxFrame(uiwidgetstest::Grey));
        video.setParentWindow(&grey);
        // Its rectangle is relative to the grey window's client area (no margins).
        IVRARect outer(inner.topLeft().x - 4 - 20, inner.topLeft().y - 4 - 20, inner.bottomRight().x + 4 - 20, inner.bottomRight().y + 4 - 20);
        EXPECT_TRUE(video.create(2, outer, &grey, true));
        shown = video.videoRequest() != nullptr && client->loadIframe(frame, long(size), static_cast<ZAZ_VideoStreamType>(type)) &&
                client->showIframe() && client->updateResources();
    });
    ASSERT_TRUE(shown);
    const int l = inner.topLeft().x, t = inner.topLeft().y, r = inner.bottomRight().x, b = inner.bottomRight().y;
    std::string path;
    EXPECT_TRUE(saveUntil("receiver_video_window", "check_screen.py",
                          [&](const std::string& p) {
                              // The first bar at the inner rectangle's left; grey all round it and no
                              // picture there.
                              return p + " " + onScreen(l + 2, t + 2, l + (r - l) / 8 - 2, b - 2) + "~bfbfbf " + onScreen(l + 2, t + 2, r - 2, b - 2) +
                                     "!808080 " + onScreen(30, 30, l - 10, osdHeight - 30) + "~808080 " + onScreen(30, 30, l - 10, osdHeight - 30) +
                                     "!bfbfbf " + onScreen(l, 30, osdWidth - 30, t - 10) + "!bfbfbf";
                          },
                          path))
        << path;
    app().onUIThread([&] {
        video.destroy();
        grey.destroy();
        client->updateResources();
    });
}

}  // namespace uitextboxinthereceivertest

namespace uitextboxinthereceivertest {

// On the 1280 x 720 OSD a window whose inner rectangle does not scale to whole pixels of the
// 720 x 576 video space is rounded up, each value on its own: inner (101, 101)-(461, 389) gives
// x = 57 (56.8), y = 81 (80.8), width 203 (202.5), height 231 (230.4). Destroying a window made
// while another scaled picture shows puts that picture back and reports false (its request
// stays); the first window, made at full screen, reports true as it hands the request back.
TEST_F(TextBoxInTheReceiver, AVideoWindowThatIsNotExactIsRoundedUpAndItsDestroyReportsTheRelease) {
    ASSERT_EQ(1280, osdWidth);
    ASSERT_EQ(720, osdHeight);
    IVRAControlInterface* control = app().framework().uiControlInterface();
    UIVideo first(app().framework()), second(app().framework());
    IVRARect source, destination, afterSecond;
    bool firstCreated = false, secondCreated = false, secondReleased = true, firstReleased = false;
    app().onUIThread([&] {
        // A position asked for is applied when the UI client updates its resources, which the UI
        // thread does between two messages: done here after each step, as the loop would.
        auto apply = [&] { control->getUIAppClient()->updateResources(); };
        // The border is 4: the outer rectangle lies 4 outside the inner one.
        firstCreated = first.create(1, IVRARect(97, 97, 465, 393), nullptr, true);
        apply();
        control->getVideoPosition(source, destination);
        secondCreated = second.create(2, IVRARect(400, 300, 800, 600), nullptr, true);
        apply();
        secondReleased = second.destroyVideoWindow();
        apply();
        IVRARect ignored;
        control->getVideoPosition(ignored, afterSecond);
        firstReleased = first.destroyVideoWindow();
        apply();
    });
    EXPECT_TRUE(firstCreated);
    EXPECT_TRUE(secondCreated);
    EXPECT_EQ(IVRARect(0, 0, 720, 576), source);
    EXPECT_EQ(IVRARect(57, 81, 260, 312), destination);
    EXPECT_FALSE(secondReleased) << "made while a scaled picture showed: its request stays";
    EXPECT_EQ(IVRARect(57, 81, 260, 312), afterSecond) << "the first window's picture is back";
    EXPECT_TRUE(firstReleased) << "made at full screen: the request is handed back";
    // Handing the video back reaches the resource arbitration, whose answer comes on its own
    // thread: the full-screen position is looked for until it has been applied (however long a
    // loaded machine takes over it).
    IVRARect ignored, restored;
    EXPECT_TRUE(testsupport::waitFor(
        [&] {
            app().onUIThread([&] {
                control->getUIAppClient()->updateResources();
                control->getVideoPosition(ignored, restored);
            });
            return restored == IVRARect(0, 0, 720, 576);
        },
        kWaitMs));
    EXPECT_EQ(IVRARect(0, 0, 720, 576), restored);
}

}  // namespace uitextboxinthereceivertest
