// The open internet browser's parts that stand alone: the HTML theme's files, the pointer's
// image, clamping and 200 ms rule, the mouse packets, and the dialog kinds' answers.
#include "daved/DavedDialogWindow.h"
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedHtmlTheme.h"
#include "daved/DavedMouseController.h"
#include "daved/DavedPointer.h"
#include "daved/PngUtility.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

namespace {

std::string themeFolder(const std::string& name, const std::string& themes, const std::string& layout) {
    std::string dir = std::string(std::getenv("QUOLT_ROOT")) + "/" + name;
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/htmlui").c_str(), 0755);
    std::ofstream(dir + "/htmlui/themes.ini") << themes;
    mkdir((dir + "/htmlui/second").c_str(), 0755);
    std::ofstream(dir + "/htmlui/second/layout.ini") << layout;
    return dir;
}

}  // namespace

TEST(DavedHtmlTheme, theThemeAndItsLayoutTableAreReadAsTheFilesSay) {
    struct Case {
        const char* themes;
        const char* layout;
        bool loaded;
        const char* name;
        size_t pairs;
    };
    const Case cases[] = {
        // The first usable line has flag 0: the second line's theme is chosen.
        {"# themes\n\nfirst 0\nsecond 1\nthird 1\n", "# layout\nGENERIC_DIALOG generic.html\n\nHOME_PAGE http://127.0.0.1/\n", true, "second", 2},
        // A single-word line ends the table there; the pairs before it stay.
        {"second 1\n", "GENERIC_DIALOG generic.html\nBROKEN\nHOME_PAGE http://127.0.0.1/\n", false, "second", 1},
        // No line with flag 1: no theme.
        {"second 0\n", "GENERIC_DIALOG generic.html\n", false, "", 0},
        // A malformed themes line stops the search.
        {"justaname\nsecond 1\n", "GENERIC_DIALOG generic.html\n", false, "", 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        std::string dir = themeFolder("theme" + std::to_string(n++), c.themes, c.layout);
        DavedHtmlTheme theme;
        EXPECT_EQ(c.loaded, theme.load(dir)) << c.themes << c.layout;
        EXPECT_EQ(c.name, theme.name());
        EXPECT_EQ(c.pairs, theme.size());
        if (c.pairs) {
            EXPECT_STREQ("generic.html", theme.value("GENERIC_DIALOG"));
            EXPECT_EQ("file://localhost" + dir + "/htmlui/second/generic.html", theme.fileUrl("generic.html"));
        }
        EXPECT_EQ(nullptr, theme.value("GENERIC"));  // names compare whole
    }
    // The home page's address names the folder the theme was installed in: a long one is read whole.
    const std::string home = "file://localhost/" + std::string(300, 'd') + "/htmlui/default/home.html";
    DavedHtmlTheme longAddress;
    ASSERT_TRUE(longAddress.load(themeFolder("theme-long", "second 1\n", "GENERIC_DIALOG generic.html\nHOME_PAGE " + home + "\n")));
    EXPECT_EQ(home, std::string(longAddress.value("HOME_PAGE")));
    DavedHtmlTheme none;
    EXPECT_FALSE(none.load(std::string(std::getenv("QUOLT_ROOT")) + "/no-such-folder"));
    EXPECT_EQ(nullptr, none.value("HOME_PAGE"));
}

namespace {

struct Drawn {
    std::vector<GOGI_Rect> areas;
};
void recordArea(int x, int y, int w, int h, void* datum) { static_cast<Drawn*>(datum)->areas.push_back(GOGI_Rect{x, y, w, h}); }

}  // namespace

TEST(DavedPointer, staysFivePixelsInsideAndSendsPureMovesAtMostEveryTwoHundredMilliseconds) {
    std::vector<uint32_t> plane(size_t(320) * 180, 0);
    Drawn drawn;
    DavedPointer pointer;
    // The pointer plane is a quarter of the browser plane's size: positions sent are scaled.
    pointer.setPlane(plane.data(), 320, 180, 1280, 720, recordArea, &drawn);
    DavedPointer::Send first = pointer.update(1000, 10, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1000);
    EXPECT_EQ(315, pointer.x());
    EXPECT_TRUE(first.send);
    EXPECT_EQ(1260, first.x);
    EXPECT_EQ(40, first.y);
    pointer.update(-1000, -1000, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1300);
    EXPECT_EQ(0, pointer.x());
    EXPECT_EQ(0, pointer.y());
    // 100 ms later only a redraw; a click always goes through; after 200 ms a move goes again.
    EXPECT_FALSE(pointer.update(4, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1400).send);
    EXPECT_TRUE(pointer.update(0, 0, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_DOWN, 1410).send);
    EXPECT_FALSE(pointer.update(0, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1900).send);  // nothing moved
    EXPECT_TRUE(pointer.update(1, 0, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1900).send);
    int x = 0, y = 0;
    pointer.lastSent(x, y);
    EXPECT_EQ(20, x);
    EXPECT_FALSE(drawn.areas.empty());
}

// Near the plane's top-left corner the image is cut, its click point still on the position: at
// (0, 0) with click point (2, 1) the plane's first pixel is the image's pixel (2, 1).
TEST(DavedPointer, anImageCutAtTheTopLeftCornerKeepsItsClickPointOnThePosition) {
    std::string dir = themeFolder("cursor-theme", "second 1\n",
                                  "CURSOR_POINTER_IMAGE cursor.png\nCURSOR_POINTER_SELECTED_IMAGE cursor.png\n"
                                  "CURSOR_HAND_IMAGE cursor.png\nCURSOR_HAND_SELECTED_IMAGE cursor.png\n"
                                  "CURSOR_POINTER_CLICK_POINT 2,1\nCURSOR_HAND_CLICK_POINT 2,1\n");
    // Four by four, each pixel's red its column and green its row (blue, green, red, unused).
    std::vector<unsigned char> bgrx(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            bgrx[size_t(y * 4 + x) * 4 + 1] = (unsigned char)(10 * y);
            bgrx[size_t(y * 4 + x) * 4 + 2] = (unsigned char)(10 * x);
        }
    ASSERT_TRUE(PngUtility::saveBufferAsPNG(bgrx.data(), 4, 4, (dir + "/htmlui/second/cursor.png").c_str()));
    DavedHtmlTheme theme;
    ASSERT_TRUE(theme.load(dir));
    DavedPointer pointer;
    ASSERT_TRUE(pointer.loadImages(theme));
    std::vector<uint32_t> plane(size_t(64) * 36, 0);
    pointer.setPlane(plane.data(), 64, 36, 64, 36, nullptr, nullptr);
    pointer.update(-10, -10, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 0);
    auto colour = [](int x, int y) { return 0xFF000000u | uint32_t(10 * x) << 16 | uint32_t(10 * y) << 8; };
    EXPECT_EQ(colour(2, 1), plane[0]);
    EXPECT_EQ(colour(3, 3), plane[size_t(2) * 64 + 1]);
    EXPECT_EQ(0u, plane[2]);  // the image's last column is plane column 1
    // Inside the plane the whole image is drawn with its click point on the position.
    pointer.update(20, 10, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, 1000);
    EXPECT_EQ(colour(0, 0), plane[size_t(9) * 64 + 18]);
    EXPECT_EQ(colour(2, 1), plane[size_t(10) * 64 + 20]);
    EXPECT_EQ(0u, plane[0]);  // the earlier picture cleared
}

TEST(DavedPointer, theImageFollowsTheLinkAndTheButton) {
    struct Case {
        bool overLink;
        GOGI_MOUSE_BUTTON button;
        GOGI_MOUSE_EVENT event;
        DavedPointer::Image image;
    };
    const Case cases[] = {
        {false, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_DOWN, DavedPointer::POINTER},
        {false, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_UP, DavedPointer::POINTER},
        {false, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_DOWN, DavedPointer::POINTER_SELECTED},
        {false, GOGI_MOUSE_BUTTON_RIGHT, GOGI_MOUSE_MOVE, DavedPointer::POINTER_SELECTED},
        {true, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE, DavedPointer::HAND},
        {true, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_UP, DavedPointer::POINTER},
        {true, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_DOWN, DavedPointer::HAND_SELECTED},
    };
    DavedPointer pointer;
    pointer.setPlane(nullptr, 1280, 720, 1280, 720, nullptr, nullptr);  // no plane: moves, draws nothing
    for (const Case& c : cases) {
        pointer.setOverLink(c.overLink);
        pointer.update(0, 0, c.button, c.event, 0);
        EXPECT_EQ(c.image, pointer.lastImage()) << c.overLink << " " << c.button << " " << c.event;
    }
    EXPECT_FALSE(pointer.setOverLink(true));
    EXPECT_TRUE(pointer.setOverLink(false));
}

TEST(DavedMouseController, aPacketReportsItsMovementAndItsFirstChangedButton) {
    struct Case {
        unsigned char packet[3];
        unsigned char previous;
        int dx, dy;
        GOGI_MOUSE_BUTTON button;
        GOGI_MOUSE_EVENT event;
    };
    const Case cases[] = {
        {{0x03, 0, 0}, 0x00, 0, 0, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_DOWN},   // left and right: left only
        {{0x03, 0, 0}, 0x01, 0, 0, GOGI_MOUSE_BUTTON_RIGHT, GOGI_MOUSE_DOWN},
        {{0x02, 0, 0}, 0x03, 0, 0, GOGI_MOUSE_BUTTON_LEFT, GOGI_MOUSE_UP},
        {{0x04, 10, 10}, 0x00, 7, -7, GOGI_MOUSE_BUTTON_MIDDLE, GOGI_MOUSE_DOWN},
        {{0x08, 0x80, 0x7f}, 0x08, -90, -89, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE},  // -128 and 127
        {{0x08, 1, 0xff}, 0x08, 1, 1, GOGI_MOUSE_BUTTON_NONE, GOGI_MOUSE_MOVE},
    };
    for (const Case& c : cases) {
        DavedMouseController::Report r = DavedMouseController::decode(c.packet, c.previous);
        EXPECT_EQ(c.dx, r.dx);
        EXPECT_EQ(c.dy, r.dy);
        EXPECT_EQ(c.button, r.button);
        EXPECT_EQ(c.event, r.event);
    }
}

namespace {

struct Replies {
    std::vector<std::vector<std::string>> calls;
};
Replies* g_replies = nullptr;
std::string textOr(const char* t) { return t ? t : "(null)"; }
void dialogReply(void*, int button, const char* a, const char* b) {
    g_replies->calls.push_back({std::to_string(button), textOr(a), textOr(b)});
}
void loginReply(void*, int button, const char* user, const char* password) {
    g_replies->calls.push_back({std::to_string(button), textOr(user), textOr(password)});
}
void permissionReply(void*, int allowed, int remember, const char* text) {
    g_replies->calls.push_back({std::to_string(allowed), std::to_string(remember), textOr(text)});
}

}  // namespace

TEST(DavedDialogWindows, eachKindAnswersItsPageAndTheEngineAsItShould) {
    Replies replies;
    g_replies = &replies;
    {
        GOGI_DialogData alert = {};
        alert.kind = GOGI_DIALOG_JS_ALERT;
        alert.title = "t";
        alert.message = "m";
        alert.origin = "http://o";
        alert.buttons = GOGI_BUTTON_OK;
        alert.reply = reinterpret_cast<void*>(&dialogReply);
        DavedGenericDialogWindow window("file:///generic.html", alert);
        EXPECT_EQ(DavedDialogWindow::DIALOG_GENERIC, window.getDialogType());
        EXPECT_STREQ("m", window.getMessage());
        EXPECT_EQ(GOGI_BUTTON_OK, window.getButtonMask());
        EXPECT_EQ(0, window.getInputCount());
        window.sendResult(GOGI_BUTTON_OK, nullptr, nullptr);
    }
    EXPECT_EQ((std::vector<std::string>{"1", "(null)", "(null)"}), replies.calls.at(0));
    EXPECT_EQ(1u, replies.calls.size());  // answered: the end adds nothing
    {
        GOGI_DialogData prompt = {};
        prompt.kind = GOGI_DIALOG_JS_PROMPT;
        prompt.defaultText = "preset";
        prompt.buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
        prompt.reply = reinterpret_cast<void*>(&dialogReply);
        DavedGenericDialogWindow window("file:///generic.html", prompt);
        ASSERT_EQ(1, window.getInputCount());
        EXPECT_EQ(DavedDialogWindow::INPUT_TEXT, window.getInputInfo(0)->type);
        EXPECT_STREQ("preset", window.getInputInfo(0)->value);
        EXPECT_EQ(nullptr, window.getInputInfo(1));
    }
    // Unanswered, it ends the engine's question as Cancel.
    EXPECT_EQ((std::vector<std::string>{"2", "(null)", "(null)"}), replies.calls.at(1));
    {
        GOGI_DialogData login = {};
        login.kind = 16;
        DavedGenericDialogWindow window("file:///generic.html", login);
        ASSERT_EQ(2, window.getInputCount());
        EXPECT_STREQ("User Name", window.getInputInfo(0)->name);
        EXPECT_EQ(nullptr, window.getInputInfo(0)->value);
        EXPECT_EQ(DavedDialogWindow::INPUT_PASSWORD, window.getInputInfo(1)->type);
    }
    replies.calls.clear();
    {
        GOGI_AuthenticationData request = {};
        request.host = "example";
        request.port = 8080;
        request.user = "guest";
        request.reply = loginReply;
        DavedAuthenticationDialogWindow window("file:///generic.html", request);
        EXPECT_STREQ("example:8080", window.getTitle());
        EXPECT_STREQ("guest", window.getInputInfo(0)->value);
        EXPECT_STREQ("", window.getInputInfo(1)->value);
        window.sendResult(4, "x", "y");  // no such button: nothing
        EXPECT_TRUE(replies.calls.empty());
        window.sendResult(DavedAuthenticationDialogWindow::BUTTON_CANCEL, "x", "y");
        EXPECT_EQ((std::vector<std::string>{"2", "(null)", "(null)"}), replies.calls.at(0));
        window.sendResult(DavedAuthenticationDialogWindow::BUTTON_OK, "me", "secret");
        EXPECT_EQ((std::vector<std::string>{"1", "me", "secret"}), replies.calls.at(1));
    }
    replies.calls.clear();
    {
        GOGI_AskPermission request = {};
        request.kind = GOGI_PERMISSION_WEB_HANDLER;
        request.isMime = 0;
        request.reply = permissionReply;
        DavedPermissionDialogWindow window("file:///permission.html", request);
        EXPECT_STREQ("protocol", window.getTitle());
        window.sendResult(DavedPermissionDialogWindow::BUTTON_OK, nullptr, "t");
        window.sendResult(DavedPermissionDialogWindow::BUTTON_CANCEL, nullptr, nullptr);
        EXPECT_EQ((std::vector<std::string>{"1", "2", "t"}), replies.calls.at(0));
        EXPECT_EQ((std::vector<std::string>{"0", "2", "(null)"}), replies.calls.at(1));
    }
    g_replies = nullptr;
}

TEST(DavedDialogWindows, theManagerOpensOnlyTheKindsItShowsAndFindsDialogsByTheirWindow) {
    DavedDialogWindowManager* manager = DavedDialogWindowManager::getInstance();
    for (int kind : {0, 7, 8, 9, 10, 11, 12, 17, 19, 20, 21, 23, 24, 99}) {
        GOGI_DialogData data = {};
        data.kind = uintptr_t(kind);
        EXPECT_FALSE(manager->handleAsyncDialogEvent(nullptr, &data)) << kind;
    }
    GOGI_AskPermission geolocation = {};
    geolocation.kind = GOGI_PERMISSION_GEOLOCATION;
    EXPECT_FALSE(manager->handleAskPermissionEvent(nullptr, &geolocation));
    EXPECT_STREQ("JS_ALERT", DavedDialogWindowManager::getDialogTypeString(1));
    EXPECT_STREQ("ASK_ABOUT_WEB_HANDLER", DavedDialogWindowManager::getDialogTypeString(23));
    EXPECT_STREQ("(Unknown Dialog Type)", DavedDialogWindowManager::getDialogTypeString(17));
    EXPECT_STREQ("(Unknown Dialog Type)", DavedDialogWindowManager::getDialogTypeString(24));
    EXPECT_EQ(nullptr, manager->getDavedDialogWindow(12345));
    DavedDialogWindow* custom = new DavedDialogWindow(DavedDialogWindow::DIALOG_CUSTOM, "file:///page.html");
    EXPECT_TRUE(manager->registerDialogWindow(custom, nullptr));
    EXPECT_FALSE(manager->registerDialogWindow(custom, nullptr));
    EXPECT_EQ(1, manager->getActiveDialogCount());
    EXPECT_EQ(nullptr, custom->getTitle());
    EXPECT_EQ(0, custom->getButtonMask());
    EXPECT_TRUE(manager->unregisterDialogWindow(custom));
    EXPECT_FALSE(manager->unregisterDialogWindow(custom));
    delete custom;
    EXPECT_EQ(0, manager->getActiveDialogCount());
}

namespace {

struct MouseReports {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<DavedMouseController::Report> reports;
};
void takeReport(void* datum, int dx, int dy, GOGI_MOUSE_BUTTON button, GOGI_MOUSE_EVENT event) {
    auto* r = static_cast<MouseReports*>(datum);
    std::lock_guard<std::mutex> hold(r->lock);
    r->reports.push_back({dx, dy, button, event});
    r->changed.notify_all();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The simulated mouse: the drivers are loaded once through insmod, packets written into the
// root folder's /dev/mice reach the pointer update, and releasing ends the reader.
TEST(DavedMouseController, packetsOfTheMouseDeviceReachThePointerUntilItIsReleased) {
    std::string root = std::getenv("QUOLT_ROOT");
    std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (std::string(QUOLT_STANDIN_TOOLS) + ":" + oldPath).c_str(), 1);
    mkdir((root + "/dev").c_str(), 0755);
    mkdir((root + "/lib").c_str(), 0755);
    mkdir((root + "/lib/modules").c_str(), 0755);
    std::ofstream(root + "/lib/modules/hid.ko") << "x";
    std::ofstream(root + "/lib/modules/usbhid.ko") << "x";
    std::string mice = root + "/dev/mice";
    unlink(mice.c_str());
    ASSERT_EQ(0, mkfifo(mice.c_str(), 0600));
    MouseReports reports;
    {
        DavedMouseController mouse(takeReport, &reports);
        EXPECT_FALSE(mouse.captureMouse());  // not initialised
        EXPECT_TRUE(mouse.initialize());
        EXPECT_TRUE(mouse.initialize());
        ASSERT_TRUE(mouse.captureMouse());
        EXPECT_FALSE(mouse.captureMouse());  // one reader
        int fd = open(mice.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const unsigned char packets[] = {0x08, 10, 0, 0x09, 0, 0, 0x08, 0, 0xf6};
        ASSERT_EQ(ssize_t(sizeof packets), write(fd, packets, sizeof packets));
        {
            std::unique_lock<std::mutex> hold(reports.lock);
            ASSERT_TRUE(reports.changed.wait_for(hold, std::chrono::seconds(10), [&] { return reports.reports.size() >= 3; }));
        }
        close(fd);
        EXPECT_TRUE(mouse.releaseMouse());
        EXPECT_FALSE(mouse.releaseMouse());
    }
    setenv("PATH", oldPath.c_str(), 1);
    ASSERT_EQ(3u, reports.reports.size());
    EXPECT_EQ(7, reports.reports[0].dx);
    EXPECT_EQ(GOGI_MOUSE_BUTTON_NONE, reports.reports[0].button);
    EXPECT_EQ(GOGI_MOUSE_BUTTON_LEFT, reports.reports[1].button);
    EXPECT_EQ(GOGI_MOUSE_DOWN, reports.reports[1].event);
    EXPECT_EQ(GOGI_MOUSE_UP, reports.reports[2].event);
    EXPECT_EQ(7, reports.reports[2].dy);
    std::string log = readFile(root + "/var/log/standin-tools.log");
    EXPECT_NE(std::string::npos, log.find("insmod " + root + "/lib/modules/hid.ko")) << log;
    EXPECT_NE(std::string::npos, log.find("insmod " + root + "/lib/modules/usbhid.ko")) << log;
}
