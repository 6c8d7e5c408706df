// The browser's HTML theme as the build copies it and tools/install-htmlui.sh installs it: the
// themes and layout files read the way the message processor reads them (every key its pages,
// windows and pointer need), the cursors and thumbnails, and the pages themselves, loaded by the
// engine with the browser's plug-ins over the browser of ../browser/FakeBrowser.h and drawn into
// PNG shots of the plane (over a grey that stands for the TV picture; QUOLT_SHOTS keeps them).
#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/plugins/browser/FakeBrowser.h"
#include "tests/support/BrowserPluginObjectsPage.h"
#include "tests/support/PageServer.h"

#include <png.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

using fakebrowser::state;

// The receiver's rule for file: pages: the theme's own.
bool DavedBrowserPluginInterface_IsTrustedAddress(const char* address) { return std::strncmp(address, "file:", 5) == 0; }

namespace {

const int W = 1280, H = 720;

std::string root() { return getenv("QUOLT_ROOT"); }
std::string davedDir() { return root() + "/daved_dir"; }
std::string theme() { return davedDir() + "/htmlui/default/"; }

// Installs the build's copy of the theme and the plug-ins into this test's DAVED_DIR.
void install() {
    ASSERT_EQ(0, std::system(("mkdir -p '" + davedDir() + "/plugins' && cp " + std::string(QUOLT_PLUGINS_DIR) + "/plugin-*.so '" +
                              davedDir() + "/plugins/'").c_str()));
    // Only the six of the open internet browser: the others need the receiver's functions.
    ASSERT_EQ(0, std::system(("cd '" + davedDir() + "/plugins' && rm -f plugin-device-* plugin-display-* plugin-profile-* "
                              "plugin-system-* plugin-vod.so").c_str()));
    ASSERT_EQ(0, std::system((std::string(QUOLT_INSTALL_HTMLUI) + " " + QUOLT_BUILT_HTMLUI + " '" + davedDir() + "'").c_str()));
    setenv("DAVED_DIR", davedDir().c_str(), 1);
    setenv("DAVED_HOME", (root() + "/daved_home").c_str(), 1);
    mkdir((root() + "/daved_home").c_str(), 0700);
}

// The layout's pairs as the message processor reads them: skipped lines, "%99s %99s" each.
std::map<std::string, std::string> readLayout(const std::string& path) {
    std::map<std::string, std::string> pairs;
    FILE* file = std::fopen(path.c_str(), "r");
    EXPECT_NE(nullptr, file) << path;
    if (!file) return pairs;
    char line[256], key[100], value[100];
    while (std::fgets(line, sizeof line, file)) {
        if (line[0] == '\n' || line[0] == '#') continue;
        EXPECT_EQ(2, std::sscanf(line, "%99s %99s", key, value)) << line;
        EXPECT_EQ(0u, pairs.count(key)) << key << " twice";
        pairs[key] = value;
    }
    std::fclose(file);
    return pairs;
}

struct Png {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

bool readPng(const std::string& path, Png& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGBA;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgba.resize(PNG_IMAGE_SIZE(png));
    return png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr) != 0;
}

// The plane (ARGB words) over a grey picture, as a PNG of the test's root (kept for a look).
void shoot(const std::vector<uint32_t>& plane, const std::string& name) {
    std::vector<uint8_t> rgb(size_t(W) * H * 3);
    for (size_t i = 0; i < plane.size(); ++i) {
        uint32_t p = plane[i];
        unsigned a = p >> 24;
        for (int c = 0; c < 3; ++c) {
            unsigned v = (p >> (16 - 8 * c)) & 0xFF;
            rgb[i * 3 + size_t(c)] = uint8_t((v * a + 0x80 * (255 - a)) / 255);
        }
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = W;
    png.height = H;
    png.format = PNG_FORMAT_RGB;
    EXPECT_TRUE(png_image_write_to_file(&png, (root() + "/" + name).c_str(), 0, rgb.data(), 0, nullptr));
    // QUOLT_SHOTS names a folder that keeps the shots after the test's root folder goes.
    if (const char* shots = getenv("QUOLT_SHOTS")) {
        EXPECT_TRUE(png_image_write_to_file(&png, (std::string(shots) + "/" + name).c_str(), 0, rgb.data(), 0, nullptr));
    }
}

TEST(BrowserTheme, theLayoutNamesEveryPageWindowAndCursor) {
    install();
    // The themes file: the first line with flag 1 chooses.
    std::ifstream themes(davedDir() + "/htmlui/themes.ini");
    std::string line, chosen;
    while (chosen.empty() && std::getline(themes, line)) {
        char name[50];
        int flag = 0;
        if (line.empty() || line[0] == '#') continue;
        ASSERT_EQ(2, std::sscanf(line.c_str(), "%49s %d", name, &flag)) << line;
        if (flag == 1) chosen = name;
    }
    ASSERT_EQ("default", chosen);
    std::map<std::string, std::string> layout = readLayout(theme() + "layout.ini");
    const char* pages[] = {"NAVIGATION_WINDOW", "STATUSBAR_WINDOW", "SPEEDDIAL_PAGE", "ADD_BOOKMARK_DIALOG", "BOOKMARK_PAGE",
                           "HISTORY_PAGE", "ZOOM_DIALOG", "ADD_SPEEDDIAL_DIALOG", "ADDRESS_ENTRY_DIALOG", "SETTINGS_DIALOG",
                           "QUICK_MENU", "VIDEO_PLAYER", "GENERIC_DIALOG", "ASK_PERMISSION_DIALOG", "KEYBOARD_DIALOG",
                           "KEYBOARD_HBBTV_DIALOG", "DOWNLOAD_ERROR_DIALOG"};
    for (const char* key : pages) {
        ASSERT_EQ(1u, layout.count(key)) << key;
        struct stat info;
        EXPECT_EQ(0, stat((theme() + layout[key]).c_str(), &info)) << key << " " << layout[key];
    }
    // The home page: a whole address of the installed theme.
    EXPECT_EQ("file://localhost" + davedDir() + "/htmlui/default/home.html", layout["HOME_PAGE"]);
    // The three windows fill the plane from top to bottom.
    int bottom = 0;
    for (const char* key : {"NAVIGATION_WINDOW_RECT", "MAIN_WINDOW_RECT", "STATUSBAR_WINDOW_RECT"}) {
        int x, y, w, h;
        ASSERT_EQ(4, std::sscanf(layout[key].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h)) << key;
        EXPECT_EQ(0, x);
        EXPECT_EQ(bottom, y) << key;
        EXPECT_EQ(W, w);
        EXPECT_GT(h, 0);
        bottom = y + h;
    }
    EXPECT_EQ(H, bottom);
    // The cursors and their click points, inside each image on an opaque pixel.
    struct Cursor {
        const char* image;
        const char* point;
    } cursors[] = {{"CURSOR_POINTER_IMAGE", "CURSOR_POINTER_CLICK_POINT"}, {"CURSOR_POINTER_SELECTED_IMAGE", "CURSOR_POINTER_CLICK_POINT"},
                   {"CURSOR_HAND_IMAGE", "CURSOR_HAND_CLICK_POINT"}, {"CURSOR_HAND_SELECTED_IMAGE", "CURSOR_HAND_CLICK_POINT"}};
    for (const Cursor& c : cursors) {
        Png image;
        ASSERT_TRUE(readPng(theme() + layout[c.image], image)) << c.image;
        int x = -1, y = -1;
        ASSERT_EQ(2, std::sscanf(layout[c.point].c_str(), "%d,%d", &x, &y)) << c.point;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < image.width && y < image.height) << c.point;
        EXPECT_EQ(255, image.rgba[size_t(y * image.width + x) * 4 + 3]) << c.image << " at its click point";
    }
}

// Nine default sites, each with a predefined thumbnail of the speed dial's size.
TEST(BrowserTheme, theSpeedDialsNineSitesHaveTheirThumbnails) {
    install();
    std::ifstream sites(theme() + "speeddial.ini");
    std::string line;
    int count = 0;
    while (std::getline(sites, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string url, thumbnail, more;
        ASSERT_TRUE(bool(words >> url >> thumbnail)) << line;
        EXPECT_FALSE(bool(words >> more)) << line;
        EXPECT_EQ(0u, url.rfind("https://", 0)) << url;
        EXPECT_EQ(0u, thumbnail.rfind("predefined/", 0)) << thumbnail;
        Png image;
        ASSERT_TRUE(readPng(davedDir() + "/htmlui/thumbnails/" + thumbnail, image)) << thumbnail;
        EXPECT_EQ(246, image.width);
        EXPECT_EQ(128, image.height);
        ++count;
    }
    EXPECT_EQ(9, count);
}

// --- Pages --------------------------------------------------------------------------------------

struct Shown {
    std::string title;
    int finished = 0;
};
Shown* g_shown = nullptr;

int onEvent(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (!g_shown) return 0;
    if (event == GOGI_DAVED_EVT_TITLE_CHANGED && data) g_shown->title = reinterpret_cast<const char*>(data->word[0]);
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED) ++g_shown->finished;
    return -3;
}

// The engine with one window at a rectangle of the plane, on the engine's thread.
struct Screen {
    std::vector<uint32_t> plane = std::vector<uint32_t>(size_t(W) * H, 0);
    GOGI_Daved* engine = nullptr;
    GOGI_Screen* screen = nullptr;
    GOGI_DavedWindow* window = nullptr;
    Shown shown;
    int identifier = 0;

    explicit Screen(int x = 0, int y = 0, int w = W, int h = H) {
        g_shown = &shown;
        EXPECT_EQ(0, gogi_init(nullptr));
        EXPECT_EQ(0, gogi_new_screen(W, H, W * 4, 100, plane.data(), nullptr, &screen));
        EXPECT_EQ(0, op_create_daved(&engine, onEvent, nullptr, nullptr));
        op_run_slice(engine);
        EXPECT_EQ(0, op_create_window(engine, &window, nullptr, screen));
        EXPECT_EQ(0, op_set_window_rect(window, x, y, w, h));
        EXPECT_EQ(0, op_set_window_transparent(window, 1));
        EXPECT_EQ(0, op_set_default_background_color(window, 0, 255, 255, 255));
        EXPECT_EQ(0, op_set_focus(window));
        EXPECT_EQ(0, op_show_window(window));
        EXPECT_EQ(0, op_get_window_identifier(window, &identifier));
    }
    ~Screen() {
        op_close_window(engine, window);
        op_terminate_daved(engine);
        gogi_shutdown();
        g_shown = nullptr;
    }
    bool load(const std::string& page, const std::string& title) {
        shown.title.clear();
        EXPECT_EQ(0, op_open_url(window, ("file://localhost" + theme() + page).c_str()));
        return until([&] { return shown.title == title; });
    }
    bool until(const std::function<bool()>& done) { return runUntil(engine, screen, done); }
    void key(int code) {
        gogi_keyboard_evt(0, code, 0);
        gogi_keyboard_evt(1, code, 0);
    }
    uint32_t at(int x, int y) const { return plane[size_t(y) * W + x]; }
    // Frames until the plane stops changing (the page drew what it shows). A page's first frame
    // may come well after its script ended (a loaded machine): the plane of a new screen, still
    // empty, is waited on first, and two alike empty planes are no sign of a finished page.
    void settle() {
        ASSERT_TRUE(until([&] { return std::any_of(plane.begin(), plane.end(), [](uint32_t p) { return p != 0; }); }))
            << "the page drew nothing";
        std::vector<uint32_t> before;
        until([&] {
            bool same = before == plane;
            before = plane;
            return same;
        });
    }
};

TEST(BrowserTheme, theGenericDialogShowsTheDialogAndAnswersIt) {
    install();
    fakebrowser::reset();
    onOneThread([&] {
        Screen screen;
        fakebrowser::TestDialog dialog(DavedDialogWindow::DIALOG_GENERIC, GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL);
        dialog.title = "Question";
        dialog.message = "Leave this page and open the link in the same window?";
        dialog.origin = "http://127.0.0.1:8000";
        dialog.inputs = {{DavedDialogWindow::INPUT_TEXT, nullptr, "typed before"}};
        state().dialogs[screen.identifier] = &dialog;
        ASSERT_TRUE(screen.load("dialog.html", "ready 2 1")) << screen.shown.title;
        ASSERT_TRUE(screen.until([&] { return screen.at(900, 270) >> 24 == 0xFF; })) << "no panel drawn";
        screen.settle();
        shoot(screen.plane, "generic-dialog.png");
        // The panel is opaque in the middle, the plane around it only dimmed.
        EXPECT_EQ(0xFFu, screen.at(900, 270) >> 24);
        EXPECT_LT(screen.at(10, 10) >> 24, 0xFFu);
        // The focus starts in the field: select answers OK with the field's text and closes.
        screen.key(GOGI_KEY_ENTER);
        ASSERT_TRUE(screen.until([&] { return !state().destroyed.empty(); }));
        EXPECT_EQ(std::vector<std::string>{"1|typed before|<null>"}, dialog.results);
        EXPECT_EQ(std::vector<DavedDialogWindow*>{&dialog}, state().destroyed);
        state().dialogs.clear();
    });
}

// The input method's request of an empty text field in the upper half of the plane.
GOGI_IMEData emptyFieldRequest() {
    GOGI_IMEData request = {};
    request.id = 3;
    request.text = "";
    request.rect = {100, 120, 500, 36};
    return request;
}

TEST(BrowserTheme, theKeyboardTypesIntoTheFieldAndCommits) {
    install();
    fakebrowser::reset();
    onOneThread([&] {
        Screen screen;
        DavedKeyboardDialogWindow keyboard("", emptyFieldRequest());
        state().dialogs[screen.identifier] = &keyboard;
        ASSERT_TRUE(screen.load("keyboard.html", "ready text")) << screen.shown.title;
        screen.settle();
        shoot(screen.plane, "keyboard.png");
        // The first key ("1") has the focus; select types it, then the next key ("2").
        screen.key(GOGI_KEY_ENTER);
        screen.key(GOGI_KEY_RIGHT);
        screen.key(GOGI_KEY_ENTER);
        ASSERT_TRUE(screen.until([&] { return state().calls.size() >= 2; }));
        EXPECT_EQ((std::vector<std::string>{"textEntered 1", "textEntered 12"}), state().calls);
        state().dialogs.clear();
    });
}

// The arrows on the keyboard's grid (ten keys a row, the last row "-_?=&", then space and delete,
// then OK and Cancel): OK is a key or two from anywhere, not a walk along every key. Each case
// starts on the first key ("1") and ends with select: the key typed, or the button answered.
TEST(BrowserTheme, theKeyboardsArrowsMoveOnItsGridAndReachOkInAFewKeys) {
    install();
    fakebrowser::reset();
    const int U = GOGI_KEY_UP, D = GOGI_KEY_DOWN, L = GOGI_KEY_LEFT, R = GOGI_KEY_RIGHT;
    const struct {
        std::vector<int> keys;
        std::string outcome;
    } cases[] = {
        {{D}, "q"},                                // a row down
        {{D, D, D, D}, "-"},                       // to the last row
        {{U}, "OK"},                               // up from the first row
        {{D, D, D, D, D}, "OK"},                   // down from the last row
        {{R, R, R, R, R, R, R, R, R, D, D, D, D}, "OK"},  // below a column the last row lacks
        {{U, D}, "1"},                             // down from the buttons: the first key again
        {{U, U}, "-"},                             // up from the buttons: the last row
        {{L}, "Cancel"},                           // left wraps round to the buttons
        {{L, L, L, L}, " "},                       // and on: OK, delete, space
        {{L, R}, "1"},                             // right from Cancel wraps to the first key
        {std::vector<int>(47, R), "OK"},           // right along every key, as before
    };
    onOneThread([&] {
        for (const auto& c : cases) {
            fakebrowser::reset();
            Screen screen;
            DavedKeyboardDialogWindow keyboard("", emptyFieldRequest());
            state().dialogs[screen.identifier] = &keyboard;
            ASSERT_TRUE(screen.load("keyboard.html", "ready text")) << screen.shown.title;
            for (int key : c.keys) screen.key(key);
            screen.key(GOGI_KEY_ENTER);
            ASSERT_TRUE(screen.until([&] { return !state().calls.empty(); })) << c.outcome;
            const std::string& call = state().calls[0];
            const std::string outcome = call.rfind("textEntered ", 0) == 0            ? call.substr(12)
                                        : call.rfind("keyboard result 1 ", 0) == 0 ? "OK"
                                        : call.rfind("keyboard result 2 ", 0) == 0 ? "Cancel"
                                                                                   : call;
            EXPECT_EQ(c.outcome, outcome) << "after " << c.keys.size() << " arrows";
            state().dialogs.clear();
        }
    });
}

// The buttons of the settings page and the quick menu reach what they name: each case moves right
// from the first button and selects.
TEST(BrowserTheme, theSettingsAndQuickMenuButtonsReachTheirCalls) {
    install();
    const struct {
        const char* page;
        const char* title;
        int rights;
        const char* call;
    } cases[] = {
        {"settings.html", "Settings", 0, "clearHistory"},
        {"settings.html", "Settings", 1, "clearCookies"},
        {"settings.html", "Settings", 2, "clearAllBrowserData"},
        {"quickmenu.html", "Quick menu", 2, "showZoomDialog"},
    };
    onOneThread([&] {
        for (const auto& c : cases) {
            fakebrowser::reset();
            Screen screen;
            fakebrowser::TestDialog dialog(DavedDialogWindow::DIALOG_GENERIC, GOGI_BUTTON_OK);
            state().dialogs[screen.identifier] = &dialog;
            ASSERT_TRUE(screen.load(c.page, c.title)) << c.page;
            for (int i = 0; i < c.rights; ++i) screen.key(GOGI_KEY_RIGHT);
            screen.key(GOGI_KEY_ENTER);
            EXPECT_TRUE(screen.until([&] { return std::count(state().calls.begin(), state().calls.end(), c.call) > 0; }))
                << c.page << ": no " << c.call;
            state().dialogs.clear();
        }
    });
}

TEST(BrowserTheme, theSpeedDialShowsNineTiles) {
    install();
    fakebrowser::reset();
    std::unique_ptr<fakebrowser::Node> folder(new fakebrowser::Node);
    folder->kind = GOGI_BOOKMARK_SPEEDDIAL_FOLDER;
    folder->parent = &state().root;
    std::ifstream sites(theme() + "speeddial.ini");
    std::string url, thumbnail;
    while (sites >> url) {
        if (url[0] == '#') {
            std::getline(sites, url);
            continue;
        }
        sites >> thumbnail;
        std::unique_ptr<fakebrowser::Node> site(new fakebrowser::Node);
        site->url = site->title = url;
        site->thumbnail = thumbnail;
        site->parent = folder.get();
        folder->children.push_back(std::move(site));
    }
    state().root.children.push_back(std::move(folder));
    onOneThread([&] {
        Screen screen(0, 64, W, 616);
        ASSERT_TRUE(screen.load("speeddial.html", "Speed dial 9")) << screen.shown.title;
        screen.settle();
        shoot(screen.plane, "speeddial.png");
        screen.key(GOGI_KEY_ENTER);
        ASSERT_TRUE(screen.until([&] { return !state().calls.empty(); }));
        EXPECT_EQ("OpenURL https://www.wikipedia.org/", state().calls[0]);
    });
}

TEST(BrowserTheme, theNavigationBarShowsTheAddressAndTitle) {
    install();
    fakebrowser::reset();
    onOneThread([&] {
        Screen screen(0, 0, W, 64);
        ASSERT_TRUE(screen.load("navigation.html", "")) << screen.shown.title;
        ASSERT_TRUE(screen.until([&] { return screen.shown.finished > 0 && !state().registered.empty(); }));
        for (auto& entry : state().registered) {
            if (entry.second.urlChanged) entry.second.urlChanged(entry.first, "http://127.0.0.1:8000/index.html");
            if (entry.second.titleChanged) entry.second.titleChanged(entry.first, "The tests' home page");
        }
        ASSERT_TRUE(screen.until([&] { return screen.shown.title == "The tests' home page"; })) << screen.shown.title;
        ASSERT_TRUE(screen.until([&] { return screen.at(W / 2, 32) >> 24 == 0xFF; })) << "no bar drawn";
        screen.settle();
        shoot(screen.plane, "navigation.png");
        EXPECT_EQ(0xFFu, screen.at(W / 2, 32) >> 24);
        EXPECT_EQ(0u, screen.at(W / 2, 100));
    });
}

// The page's title can come before the bar has its call-backs, and its visit enters the history
// only as its load ends: the bar, loaded in between, shows the title once the load has ended.
TEST(BrowserTheme, theNavigationBarLoadedBetweenThePagesTitleAndItsEndShowsTheTitle) {
    install();
    fakebrowser::reset();
    state().currentUrl = "http://127.0.0.1:8000/index.html";
    onOneThread([&] {
        Screen screen(0, 0, W, 64);
        ASSERT_TRUE(screen.load("navigation.html", "")) << screen.shown.title;
        ASSERT_TRUE(screen.until([&] { return screen.shown.finished > 0 && !state().registered.empty(); }));
        state().history.push_back({state().currentUrl, "The tests' home page", 1, 1});
        for (auto& entry : state().registered)
            if (entry.second.loadingFinished) entry.second.loadingFinished(entry.first, false);
        ASSERT_TRUE(screen.until([&] { return screen.shown.title == "The tests' home page"; })) << screen.shown.title;
    });
}

// Every page of the layout loads and runs its script to the end without an error (ui.js keeps them), over a browser
// with a bookmark, history and suggestions, a dialog for the dialog pages and a keyboard for the
// keyboards; each drawn into a shot named by its key.
TEST(BrowserTheme, everyPageRunsItsScriptWithoutAnError) {
    install();
    fakebrowser::reset();
    std::unique_ptr<fakebrowser::Node> bookmark(new fakebrowser::Node);
    bookmark->url = "http://127.0.0.1:8000/news.html";
    bookmark->title = "News of the day";
    bookmark->parent = &state().root;
    state().root.children.push_back(std::move(bookmark));
    state().history = {{"http://127.0.0.1:8000/", "The tests' home page", 1700000000, 3}, {"http://example.test/a", "A page", 1700000100, 1}};
    state().suggestions = {"127.0.0.1:8000", "example.test"};
    state().lastRequestedFile = "http://127.0.0.1:8000/archive.zip";
    std::map<std::string, std::string> layout = readLayout(theme() + "layout.ini");
    onOneThread([&] {
        Screen screen;
        fakebrowser::TestDialog dialog(DavedDialogWindow::DIALOG_PERMISSION, GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL);
        dialog.title = "protocol";
        dialog.message = "web+quolt";
        dialog.origin = "http://127.0.0.1:8000";
        GOGI_IMEData request = {};
        request.text = "";
        request.rect = {100, 500, 400, 36};
        DavedKeyboardDialogWindow keyboard("", request);
        for (const char* key : {"HOME_PAGE", "SPEEDDIAL_PAGE", "ADD_BOOKMARK_DIALOG", "BOOKMARK_PAGE", "HISTORY_PAGE", "ZOOM_DIALOG",
                                "ADD_SPEEDDIAL_DIALOG", "ADDRESS_ENTRY_DIALOG", "SETTINGS_DIALOG", "QUICK_MENU", "VIDEO_PLAYER",
                                "ASK_PERMISSION_DIALOG", "KEYBOARD_DIALOG", "KEYBOARD_HBBTV_DIALOG", "DOWNLOAD_ERROR_DIALOG",
                                "STATUSBAR_WINDOW", "NAVIGATION_WINDOW"}) {
            bool keys = std::strncmp(key, "KEYBOARD", 8) == 0;
            state().dialogs[screen.identifier] = keys ? static_cast<DavedDialogWindow*>(&keyboard) : &dialog;
            std::string page = layout[key];
            if (page.rfind("file://", 0) == 0) page = page.substr(page.rfind('/') + 1);
            int finished = screen.shown.finished;
            screen.shown.title.clear();
            ASSERT_EQ(0, op_open_url(screen.window, ("file://localhost" + theme() + page).c_str()));
            ASSERT_TRUE(screen.until([&] { return screen.shown.finished > finished; })) << key;
            if (std::strcmp(key, "ADDRESS_ENTRY_DIALOG") == 0)
                op_execute_atvef_javascript(screen.window, "var f = document.getElementById('address'); f.value = 'http://ex';"
                                                           " f.dispatchEvent(new Event('input'));");
            ASSERT_EQ(0, op_execute_atvef_javascript(screen.window, "document.title = 'errors:' + (window.ui ? ui.errors.join('|') : 'no ui.js');"));
            ASSERT_TRUE(screen.until([&] { return screen.shown.title.rfind("errors:", 0) == 0; })) << key;
            EXPECT_EQ("errors:", screen.shown.title) << key << " " << page;
            screen.settle();
            shoot(screen.plane, std::string(key) + ".png");
        }
        state().dialogs.clear();
    });
}

// Which of the six objects a page may create: a page of the tests' server only the navigator and
// the keyboard status, the browser's own (file:) pages all six.
TEST(BrowserTheme, aServedPageGetsOnlyTheNavigatorAndTheKeyboardStatus) {
    install();
    fakebrowser::reset();
    const std::string site = root() + "/site";
    mkdir(site.c_str(), 0755);
    const std::string page = std::string("<!DOCTYPE html><html><head><title>access</title></head><body>\n") + testsupport::kBrowserPluginObjects +
                             "<script>" + testsupport::kBrowserPluginObjectsMade + "document.title = \"made \" + made.join(\" \");\n</script></body></html>";
    std::ofstream(site + "/access.html") << page;
    testsupport::PageServer server(site);
    ASSERT_NE(0, server.port());
    onOneThread([&] {
        Screen screen;
        fakebrowser::TestDialog dialog(DavedDialogWindow::DIALOG_GENERIC, GOGI_BUTTON_OK);
        state().dialogs[screen.identifier] = &dialog;
        struct Case {
            std::string address;
            const char* made;
        } cases[] = {{"file://localhost" + site + "/access.html", "made navigator keyboard bookmarks history zoom dialog"},
                     {"http://127.0.0.1:" + std::to_string(server.port()) + "/access.html", "made navigator keyboard"},
                     {"file://localhost" + site + "/access.html", "made navigator keyboard bookmarks history zoom dialog"}};
        for (const Case& c : cases) {
            screen.shown.title.clear();
            ASSERT_EQ(0, op_open_url(screen.window, c.address.c_str()));
            ASSERT_TRUE(screen.until([&] { return screen.shown.title.rfind("made", 0) == 0; })) << c.address;
            EXPECT_EQ(c.made, screen.shown.title) << c.address;
        }
        state().dialogs.clear();
    });
}

}  // namespace
