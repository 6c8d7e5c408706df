// The engine's questions to the receiver and its browsing calls: a page's alert, confirm and
// prompt wait for the receiver's reply, and a question it does not take ends at once; zoom,
// global history, thumbnails, spatial navigation and the input method of a focused field.
#include "platform/browser/engine/DavedEngine.h"
#include "tests/platform/browser/EngineThread.h"
#include "tests/platform/browser/engine/OneWindowEngine.h"
#include "tests/support/PageServer.h"

#include <glib.h>
#include <png.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <time.h>
#include <vector>

namespace {

const int QW = 640, QH = 360;

struct Asked {
    std::vector<int> kinds;
    std::vector<std::string> messages;
    std::vector<std::string> defaults;
    bool take = true;          // answer 0 (taken) or -3
    int button = GOGI_BUTTON_OK;
    std::string text = "typed";
    std::vector<GOGI_IMEData> fields;
    std::vector<std::string> fieldTexts;
    int finished = 0;
    std::string hash;
    std::vector<std::string> permissions;  // the schemes of the web-handler questions
    int permissionsEnded = 0;
    bool takeLogins = true;                 // logins taken and left waiting, or answered -3
    std::vector<uintptr_t> logins;          // the user data of the logins asked
    std::vector<uintptr_t> loginsEnded;
    std::vector<uintptr_t> fieldIds;    // the input method's ids of the fields created, in turn
    std::vector<uintptr_t> fieldsEnded;
    bool keep = false;                  // take script dialogs and keep them waiting
    std::vector<std::pair<void*, GOGI_DialogReply>> waiting;
    std::vector<uintptr_t> dialogsEnded;
};
Asked* g_asked = nullptr;

int onQuestion(GOGI_Daved*, GOGI_DavedWindow*, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    if (!g_asked) return -3;
    if (event == GOGI_DAVED_EVT_LOADING_FINISHED) ++g_asked->finished;
    if (event == GOGI_DAVED_EVT_URL_CHANGED && data) {
        std::string url = reinterpret_cast<const char*>(data->word[0]);
        size_t hash = url.find('#');
        g_asked->hash = hash == std::string::npos ? "" : url.substr(hash + 1);
    }
    if (event == GOGI_DAVED_EVT_IME_CANCEL && data) g_asked->fieldsEnded.push_back(gogi_event_record<GOGI_IMEData>(data)->id);
    if (event == GOGI_DAVED_EVT_DIALOG_CANCELLED && data) g_asked->dialogsEnded.push_back(data->word[0]);
    if (event == GOGI_DAVED_EVT_IME_CREATE && data) {
        g_asked->fieldIds.push_back(gogi_event_record<GOGI_IMEData>(data)->id);
        g_asked->fields.push_back(*gogi_event_record<GOGI_IMEData>(data));
        g_asked->fieldTexts.push_back(gogi_event_record<GOGI_IMEData>(data)->text);
    }
    if (event == GOGI_DAVED_EVT_ASK_PERMISSION && data) {
        const GOGI_AskPermission* asked = gogi_event_record<GOGI_AskPermission>(data);
        if (asked->kind == GOGI_PERMISSION_WEB_HANDLER) g_asked->permissions.push_back(asked->message ? asked->message : "");
        return 0;  // taken, not answered
    }
    if (event == GOGI_DAVED_EVT_PERMISSION_CANCELLED) ++g_asked->permissionsEnded;
    if (event == GOGI_DAVED_EVT_AUTHENTICATION && data) {
        g_asked->logins.push_back(reinterpret_cast<uintptr_t>(gogi_event_record<GOGI_AuthenticationData>(data)->userDatum));
        return g_asked->takeLogins ? 0 : -3;
    }
    if (event == GOGI_DAVED_EVT_AUTHENTICATION_CANCELLED && data) g_asked->loginsEnded.push_back(data->word[0]);
    if (event != GOGI_DAVED_EVT_DIALOG || !data) return 0;
    GOGI_DialogData* dialog = gogi_event_record<GOGI_DialogData>(data);
    g_asked->kinds.push_back(int(dialog->kind));
    g_asked->messages.push_back(dialog->message ? dialog->message : "");
    g_asked->defaults.push_back(dialog->defaultText ? dialog->defaultText : "(none)");
    if (!g_asked->take) return -3;
    if (g_asked->keep) {
        g_asked->waiting.emplace_back(dialog->userDatum, reinterpret_cast<GOGI_DialogReply>(dialog->reply));
        return 0;
    }
    reinterpret_cast<GOGI_DialogReply>(dialog->reply)(dialog->userDatum, g_asked->button, g_asked->text.c_str(), nullptr);
    // A second reply to the same question is ignored.
    reinterpret_cast<GOGI_DialogReply>(dialog->reply)(dialog->userDatum, GOGI_BUTTON_CANCEL, nullptr, nullptr);
    return 0;
}

std::string questionPage(const std::string& name, const std::string& body) {
    std::string path = std::string(std::getenv("QUOLT_ROOT")) + "/" + name;
    std::ofstream(path) << body;
    return "file://" + path;
}

struct QuestionEngine : OneWindowEngine {
    QuestionEngine() : OneWindowEngine(onQuestion, QW, QH) {}
    bool load(const std::string& url) {
        int before = g_asked->finished;
        EXPECT_EQ(0, op_open_url(window, url.c_str()));
        return runUntil(engine, screen, [&] { return g_asked->finished > before; });
    }
};

const char* kDialogPage = R"(<!DOCTYPE html><html><body><script>
window.onload = function () {
  alert('hello');
  var c = confirm('sure?');
  var p = prompt('name?', 'preset');
  location.hash = 'c=' + c + ';p=' + p;
};
</script></body></html>)";

// A folder of the root whose cookie.html sets the cookie "kept".
std::string cookieSite(const std::string& name) {
    std::string site = std::string(std::getenv("QUOLT_ROOT")) + "/" + name;
    mkdir(site.c_str(), 0755);
    std::ofstream(site + "/cookie.html") << "<html><head><title>Cookie</title></head><body><script>"
                                            "document.cookie = 'kept=1; max-age=3600; path=/';</script></body></html>";
    return site;
}

// Loads the cookie page of the server on port and waits until the engine lists its one cookie.
bool loadTheCookie(QuestionEngine& engine, int port, GOGI_Cookie*& cookies, int& count) {
    return engine.load("http://127.0.0.1:" + std::to_string(port) + "/cookie.html") &&
           engine.until([&] { return op_get_cookie_list(engine.engine, &cookies, &count) == 0 && count == 1; });
}

}  // namespace

TEST(DavedEngineQuestions, scriptDialogsWaitForTheReceiversReply) {
    struct Case {
        bool take;
        int button;
        const char* hash;
    };
    const Case cases[] = {
        {true, GOGI_BUTTON_OK, "c=true;p=typed"},
        {true, GOGI_BUTTON_CANCEL, "c=false;p=null"},
        {false, GOGI_BUTTON_OK, "c=false;p=null"},  // not taken: each ends at once
    };
    std::string url = questionPage("dialogs.html", kDialogPage);
    for (const Case& c : cases) {
        Asked asked;
        asked.take = c.take;
        asked.button = c.button;
        g_asked = &asked;
        onOneThread([&] {
            QuestionEngine engine;
            ASSERT_TRUE(engine.load(url));
            ASSERT_TRUE(engine.until([&] { return !asked.hash.empty(); }));
            EXPECT_EQ(c.hash, asked.hash);
            EXPECT_EQ((std::vector<int>{GOGI_DIALOG_JS_ALERT, GOGI_DIALOG_JS_CONFIRM, GOGI_DIALOG_JS_PROMPT}), asked.kinds);
            EXPECT_EQ((std::vector<std::string>{"hello", "sure?", "name?"}), asked.messages);
            EXPECT_EQ("preset", asked.defaults[2]);
        });
        g_asked = nullptr;
    }
}

TEST(DavedEngineQuestions, zoomHistoryThumbnailNavigationAndTheInputMethod) {
    Asked asked;
    g_asked = &asked;
    std::string first = questionPage("first.html", "<html><head><title>First</title></head><body style='background:#f00'>"
                                                   "<a id=a href='#x'>a</a><br><br><a id=b href='#y'>b</a></body></html>");
    std::string second = questionPage("second.html", R"(<html><head><title>Second</title></head><body>
<input id=f value='old' style='position:absolute;left:100px;top:50px;width:200px;height:30px'>
<script>document.getElementById('f').addEventListener('change', function (e) { location.hash = 'v=' + e.target.value; });
</script></body></html>)");
    onOneThread([&] {
        QuestionEngine engine;
        ASSERT_TRUE(engine.load(first));
        int zoom = 0;
        ASSERT_EQ(0, op_get_zoom(engine.window, &zoom));
        EXPECT_EQ(100, zoom);
        EXPECT_EQ(0, op_set_zoom(engine.window, 110));
        EXPECT_EQ(-1, op_set_zoom(engine.window, 501));
        ASSERT_EQ(0, op_get_zoom(engine.window, &zoom));
        EXPECT_EQ(110, zoom);
        // Down finds the first link, then the second, then nothing further.
        EXPECT_EQ(0, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        EXPECT_EQ(0, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        EXPECT_EQ(1, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        // A thumbnail of the red page is a PNG of the size asked, red.
        ASSERT_TRUE(engine.until([&] { return engine.plane[size_t(QH / 2) * QW + QW / 2] == 0xFFFF0000u; }));
        GOGI_Thumbnail* thumbnail = nullptr;
        ASSERT_EQ(0, op_create_smart_thumbnail(engine.window, 246, 128, &thumbnail));
        const unsigned char* bytes = nullptr;
        size_t length = 0;
        ASSERT_EQ(0, op_get_thumbnail_buffer_png(thumbnail, &bytes, &length));
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        ASSERT_NE(0, png_image_begin_read_from_memory(&image, bytes, length));
        EXPECT_EQ(246u, image.width);
        EXPECT_EQ(128u, image.height);
        image.format = PNG_FORMAT_RGB;
        std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
        ASSERT_NE(0, png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
        size_t middle = (size_t(64) * 246 + 200) * 3;
        EXPECT_EQ(255, rgb[middle]);
        EXPECT_EQ(0, rgb[middle + 1]);
        EXPECT_EQ(0, op_release_thumbnail_buffer(thumbnail));

        ASSERT_TRUE(engine.load(second));
        // History: newest first, with titles.
        int count = 0;
        ASSERT_EQ(0, op_get_global_history_count(engine.engine, &count));
        ASSERT_EQ(2, count);
        char url[1024];
        char title[256];
        int urlLength = sizeof url, titleLength = sizeof title;
        long access = 0, popularity = 0;
        ASSERT_EQ(0, op_get_global_history(engine.engine, 1, url, &urlLength, title, &titleLength, &access, &popularity));
        EXPECT_EQ(first, url);
        EXPECT_STREQ("First", title);
        EXPECT_EQ(1, popularity);
        urlLength = sizeof url;
        titleLength = sizeof title;
        EXPECT_EQ(-1, op_get_global_history(engine.engine, 2, url, &urlLength, title, &titleLength, &access, &popularity));
        // The field's focus asks for the input method; typing reaches it, commit ends it.
        EXPECT_EQ(0, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        ASSERT_TRUE(engine.until([&] { return !asked.fields.empty(); }));
        GOGI_IMEData field = asked.fields[0];
        EXPECT_EQ("old", asked.fieldTexts[0]);
        // In screen pixels: the zoom of 110 % stays for the next page.
        EXPECT_EQ(110, field.rect.x);
        EXPECT_EQ(220, field.rect.width);
        EXPECT_EQ(0, op_update_ime(field.id, "ne\"w", 0, 0, 0));
        EXPECT_EQ(0, op_commit_ime(field.id, "ne\"wer"));
        ASSERT_TRUE(engine.until([&] { return asked.hash == "v=ne%22wer" || asked.hash == "v=ne\"wer"; })) << asked.hash;
        EXPECT_EQ(-1, op_commit_ime(field.id + 100, "x"));
        EXPECT_EQ(0, op_clear_global_history(engine.engine, -1));
        ASSERT_EQ(0, op_get_global_history_count(engine.engine, &count));
        EXPECT_EQ(0, count);
    });
    g_asked = nullptr;
}

// Clearing private data: the cookies bit empties the cookie store and leaves the history, the
// history bit the history; all of it (-1) also takes the bookmark tree and its file.
TEST(DavedEngineQuestions, clearingPrivateDataTakesWhatItsBitsName) {
    std::string home = std::string(std::getenv("QUOLT_ROOT")) + "/cookie-home";
    mkdir(home.c_str(), 0755);
    testsupport::PageServer server(cookieSite("cookie-site"));
    ASSERT_NE(0, server.port());
    setenv("DAVED_HOME", home.c_str(), 1);
    op_bookmark_init(nullptr);
    BookmarkItem* root_folder = nullptr;
    ASSERT_EQ(0, op_bookmark_get_root_folder(&root_folder));
    GOGI_BookmarkData page = {"http://127.0.0.1/", "page", nullptr, 0, 0, nullptr, GOGI_BOOKMARK_PAGE};
    ASSERT_EQ(0, op_bookmark_add(&page, root_folder, nullptr));
    ASSERT_TRUE(std::ifstream(home + "/bookmarks.ini").good());
    Asked asked;
    g_asked = &asked;
    onOneThread([&] {
        QuestionEngine engine;
        GOGI_Cookie* cookies = nullptr;
        int count = 0;
        ASSERT_TRUE(loadTheCookie(engine, server.port(), cookies, count));
        EXPECT_STREQ("kept", cookies[0].name);
        EXPECT_EQ(0, op_clear_private_data(engine.engine, GOGI_PRIVATE_COOKIES));
        ASSERT_EQ(0, op_get_cookie_list(engine.engine, &cookies, &count));
        EXPECT_EQ(0, count);
        int visits = 0;
        ASSERT_EQ(0, op_get_global_history_count(engine.engine, &visits));
        EXPECT_EQ(1, visits);
        EXPECT_EQ(0, op_clear_private_data(engine.engine, GOGI_PRIVATE_HISTORY));
        ASSERT_EQ(0, op_get_global_history_count(engine.engine, &visits));
        EXPECT_EQ(0, visits);
        EXPECT_TRUE(std::ifstream(home + "/bookmarks.ini").good());
        EXPECT_EQ(0, op_clear_private_data(engine.engine, -1));
        EXPECT_FALSE(std::ifstream(home + "/bookmarks.ini").good());
        // The bookmarks start afresh: the speed dial's folder alone.
        BookmarkItem* first = nullptr;
        ASSERT_EQ(0, op_bookmark_get_root_folder(&root_folder));
        ASSERT_EQ(0, op_bookmark_get_first_child(root_folder, &first));
        GOGI_BookmarkData data = {};
        ASSERT_EQ(0, op_bookmark_get_data(first, &data));
        EXPECT_EQ(GOGI_BOOKMARK_SPEEDDIAL_FOLDER, data.kind);
        EXPECT_EQ(1, op_bookmark_get_next(first, &first));
    });
    g_asked = nullptr;
    unsetenv("DAVED_HOME");
}

namespace {
GOGI_Daved* g_clearing = nullptr;
// "clear": all private data, from inside the page's own call (the page waits for the answer).
int clearFromPage(GOGI_DavedWindow*, const char* name, const char*, char* answer, int size) {
    if (std::string(name) != "clear") return -1;
    std::snprintf(answer, size_t(size), "%d", op_clear_private_data(g_clearing, -1));
    return 0;
}
}  // namespace

// A page that clears all data (the settings page) does so through a call it waits in: the
// clearing must not wait for that page's own web process, blocked until the call returns.
TEST(DavedEngineQuestions, allPrivateDataIsClearedFromInsideAPagesCall) {
    std::string home = std::string(std::getenv("QUOLT_ROOT")) + "/clearing-home";
    mkdir(home.c_str(), 0755);
    setenv("DAVED_HOME", home.c_str(), 1);
    Asked asked;
    g_asked = &asked;
    std::string page = questionPage("clearing.html", R"(<html><body><script>
window.onload = function () { location.hash = 'r=' + quoltBridge.call('clear', ''); };
</script></body></html>)");
    onOneThread([&] {
        QuestionEngine engine;
        g_clearing = engine.engine;
        ASSERT_EQ(0, op_set_page_call_handler(engine.engine, clearFromPage));
        ASSERT_TRUE(engine.load(page));
        ASSERT_TRUE(engine.until([&] { return asked.hash.rfind("r=", 0) == 0; })) << asked.hash;
        EXPECT_EQ("r=0", asked.hash);
        g_clearing = nullptr;
    });
    g_asked = nullptr;
    unsetenv("DAVED_HOME");
}

// The cookie list asked for again by a call-back that the first call's wait dispatched (a page's
// plug-in call comes in through the same main context): each list names each cookie once, and
// the first one still holds its own texts.
TEST(DavedEngineQuestions, aCookieListAskedForAgainWhileTheFirstWaitsListsEachCookieOnce) {
    testsupport::PageServer server(cookieSite("nested-cookie-site"));
    ASSERT_NE(0, server.port());
    Asked asked;
    g_asked = &asked;
    onOneThread([&] {
        QuestionEngine engine;
        GOGI_Cookie* cookies = nullptr;
        int count = 0;
        ASSERT_TRUE(loadTheCookie(engine, server.port(), cookies, count));
        struct Nested {
            GOGI_Daved* engine;
            int result = 1;
            int count = -1;
        } nested{engine.engine};
        // Ready at once and ahead of everything else: the first round of the outer wait runs it.
        g_timeout_add_full(
            G_PRIORITY_HIGH, 0,
            [](gpointer data) -> gboolean {
                auto* n = static_cast<Nested*>(data);
                GOGI_Cookie* list = nullptr;
                n->result = op_get_cookie_list(n->engine, &list, &n->count);
                return G_SOURCE_REMOVE;
            },
            &nested, nullptr);
        ASSERT_EQ(0, op_get_cookie_list(engine.engine, &cookies, &count));
        EXPECT_EQ(0, nested.result);
        EXPECT_EQ(1, nested.count);
        ASSERT_EQ(1, count);
        EXPECT_STREQ("kept", cookies[0].name);
        EXPECT_STREQ("127.0.0.1", cookies[0].domain);
    });
    g_asked = nullptr;
}

// A page asking again and again to handle a protocol while its first question waits: one
// question, the others refused at once (each would be a dialog window of its own); the waiting
// one ends with the window.
TEST(DavedEngineQuestions, aWindowHasOneWebHandlerQuestionAtATime) {
    Asked asked;
    g_asked = &asked;
    std::string page = questionPage("handlers.html", R"(<html><body><input id=f><script>
for (var i = 0; i < 50; ++i) navigator.registerProtocolHandler('web+q' + i, 'http://127.0.0.1/?u=%s', 'q');
document.getElementById('f').focus();
</script></body></html>)");
    onOneThread([&] {
        {
            QuestionEngine engine;
            ASSERT_TRUE(engine.load(page));
            // The field's message comes after the fifty questions' (one channel, in order).
            ASSERT_TRUE(engine.until([&] { return !asked.fields.empty(); }));
            EXPECT_EQ(std::vector<std::string>{"web+q0"}, asked.permissions);
            EXPECT_EQ(0, asked.permissionsEnded);
        }
        EXPECT_EQ(1, asked.permissionsEnded);
    });
    g_asked = nullptr;
}

namespace {

// A server on which every address asks for a login (it takes the page server's arguments and
// ignores them); its refusal is a page whose script sets the address's fragment to "refused".
std::unique_ptr<testsupport::PageServer> startLoginServer() {
    std::string root = std::getenv("QUOLT_ROOT");
    const char* script = R"(
import http.server
class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"<html><body><script>location.hash = 'refused';</script></body></html>"
        self.send_response(401)
        self.send_header('WWW-Authenticate', 'Basic realm="quolt"')
        self.send_header('Content-Type', 'text/html')
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def log_message(self, *args):
        pass
server = http.server.HTTPServer(('127.0.0.1', 0), Handler)
print('login server on port', server.server_port, flush=True)
server.serve_forever()
)";
    // A folder of its own: its log (beside the site) is not the cookie servers' log of before.
    std::string site = root + "/login/site";
    mkdir((root + "/login").c_str(), 0755);
    mkdir(site.c_str(), 0755);
    std::ofstream(root + "/login/server.py") << script;
    return std::unique_ptr<testsupport::PageServer>(new testsupport::PageServer(site, root + "/login/server.py"));
}

}  // namespace

// A login waiting for the receiver's answer that the engine ends itself (the window loads
// another page): the receiver hears that it ended, so that its dialog goes.
TEST(DavedEngineQuestions, aLoginTheEngineEndsIsReportedAsEnded) {
    std::unique_ptr<testsupport::PageServer> server = startLoginServer();
    const int port = server->port();
    ASSERT_NE(0, port);
    Asked asked;
    g_asked = &asked;
    std::string other = questionPage("after-login.html", "<html><body>after</body></html>");
    onOneThread([&] {
        QuestionEngine engine;
        EXPECT_EQ(0, op_open_url(engine.window, ("http://127.0.0.1:" + std::to_string(port) + "/secret").c_str()));
        ASSERT_TRUE(engine.until([&] { return !asked.logins.empty(); }));
        EXPECT_TRUE(asked.loginsEnded.empty());
        ASSERT_TRUE(engine.load(other));
        EXPECT_EQ(asked.logins, asked.loginsEnded);
    });
    g_asked = nullptr;
}

// A login the receiver does not take (no dialog page for it) goes on without a name, as the
// dialog's cancel does: the page gets the server's refusal, and no end of it is reported.
TEST(DavedEngineQuestions, aLoginNotTakenShowsTheServersRefusal) {
    std::unique_ptr<testsupport::PageServer> server = startLoginServer();
    const int port = server->port();
    ASSERT_NE(0, port);
    Asked asked;
    asked.takeLogins = false;
    g_asked = &asked;
    onOneThread([&] {
        QuestionEngine engine;
        EXPECT_EQ(0, op_open_url(engine.window, ("http://127.0.0.1:" + std::to_string(port) + "/secret").c_str()));
        ASSERT_TRUE(engine.until([&] { return asked.hash == "refused"; })) << "the refusal's page never ran";
        EXPECT_EQ(1u, asked.logins.size());
        EXPECT_TRUE(asked.loginsEnded.empty());
    });
    g_asked = nullptr;
}

// A page that posts field after field for the input method: the window keeps the latest few, the
// older ones end (the receiver hears it), and the field the page really focuses still takes text.
TEST(DavedEngineQuestions, aPagePostingEndlessFieldsKeepsOnlyTheLatestFew) {
    Asked asked;
    g_asked = &asked;
    std::string page = questionPage("many-fields.html", R"(<html><body>
<input id=f style='position:absolute;left:10px;top:10px;width:100px;height:20px'>
<script>
for (var i = 1; i <= 40; ++i)
  window.webkit.messageHandlers.quoltPage.postMessage(['imeCreate', 1000 + i, 0, 0, 10, 10, 0, 0, -1, 12, 'x'].join('\n'));
document.getElementById('f').addEventListener('change', function (e) { location.hash = 'v=' + e.target.value; });
document.getElementById('f').focus();
</script></body></html>)");
    onOneThread([&] {
        QuestionEngine engine;
        ASSERT_TRUE(engine.load(page));
        // The real field's message comes after the forty (one channel, in order).
        ASSERT_TRUE(engine.until([&] { return asked.fieldIds.size() == 41; }));
        ASSERT_EQ(33u, asked.fieldsEnded.size());
        EXPECT_EQ(std::vector<uintptr_t>(asked.fieldIds.begin(), asked.fieldIds.begin() + 33), asked.fieldsEnded);
        EXPECT_EQ(-1, op_commit_ime(asked.fieldIds.front(), "gone"));
        EXPECT_EQ(0, op_commit_ime(asked.fieldIds.back(), "typed"));
        ASSERT_TRUE(engine.until([&] { return asked.hash == "v=typed"; })) << asked.hash;
    });
    g_asked = nullptr;
}

namespace {
double threadSeconds() {
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}
}  // namespace

// An engine call waiting for the page's answer sleeps until it comes: a page that takes a second
// to answer costs the engine's thread little of its processor (the web process needs it).
TEST(DavedEngineQuestions, aCallWaitingForThePagesAnswerSleepsMeanwhile) {
    Asked asked;
    g_asked = &asked;
    std::string page = questionPage("slow-answer.html", R"(<html><body><a href='#a'>a</a><script>
window.__quoltNavigate = function () { var t = Date.now(); while (Date.now() - t < 1000) {} return 0; };
</script></body></html>)");
    onOneThread([&] {
        QuestionEngine engine;
        ASSERT_TRUE(engine.load(page));
        double before = threadSeconds();
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(0, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        double used = threadSeconds() - before;
        EXPECT_GE(waited, 1.0);
        EXPECT_LT(used, waited / 4) << "the wait used " << used << " s of processor over " << waited << " s";
    });
    g_asked = nullptr;
}

// A page busy in a script longer than the engine waits: the call that gave up leaves the window
// marked, so the next question to that page fails at once instead of holding the engine's thread
// (every window's and the receiver's) for another full wait; once the page answers, it is asked
// again.
TEST(DavedEngineQuestions, aPageThatDidNotAnswerIsNotWaitedForAgainUntilItDoes) {
    Asked asked;
    g_asked = &asked;
    std::string page = questionPage("busy-page.html", R"(<html><body><a href='#a'>a</a><script>
var busy = true;
window.__quoltNavigate = function () {
  if (busy) { busy = false; var t = Date.now(); while (Date.now() - t < 12000) {} }
  return 0;
};
</script></body></html>)");
    onOneThread([&] {
        QuestionEngine engine;
        ASSERT_TRUE(engine.load(page));
        EXPECT_EQ(-1, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1)) << "the page is busy past the wait";
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(-1, op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1));
        double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(waited, 3.0) << "the second question waited for the busy page";
        // The first script's answer ends the mark; the page is asked again and answers.
        EXPECT_TRUE(engine.until([&] { return op_mark_next_item_in_direction(engine.window, 3, 0, 0, 0, 1) == 0; }));
    });
    g_asked = nullptr;
}

// The open browser's three windows opened and closed ten times, each time with a script dialog
// waiting in its page: each dialog ends once, with its window, and a reply that comes after
// that is dropped.
TEST(DavedEngineQuestions, windowsClosedTenTimesWithAScriptDialogWaitingEndEachDialogOnce) {
    Asked asked;
    asked.keep = true;
    g_asked = &asked;
    std::string page = questionPage("waiting-dialog.html", "<html><body><script>window.onload = function () {"
                                                           " alert('waiting'); };</script></body></html>");
    onOneThread([&] {
        std::vector<uint32_t> plane(size_t(QW) * QH, 0);
        GOGI_Daved* engine = nullptr;
        GOGI_Screen* screen = nullptr;
        ASSERT_EQ(0, gogi_init(nullptr));
        ASSERT_EQ(0, gogi_new_screen(QW, QH, QW * 4, 100, plane.data(), nullptr, &screen));
        ASSERT_EQ(0, op_create_daved(&engine, onQuestion, nullptr, nullptr));
        op_run_slice(engine);
        for (int round = 0; round < 10; ++round) {
            GOGI_DavedWindow* windows[3] = {nullptr, nullptr, nullptr};
            const int tops[3] = {0, 40, QH - 40}, heights[3] = {40, QH - 80, 40};
            for (int i = 0; i < 3; ++i) {
                ASSERT_EQ(0, op_create_window(engine, &windows[i], nullptr, screen));
                ASSERT_EQ(0, op_set_window_rect(windows[i], 0, tops[i], QW, heights[i]));
                ASSERT_EQ(0, op_show_window(windows[i]));
            }
            ASSERT_EQ(0, op_set_focus(windows[1]));
            ASSERT_EQ(0, op_open_url(windows[1], page.c_str()));
            ASSERT_TRUE(runUntil(engine, screen, [&] { return asked.waiting.size() == size_t(round + 1); })) << round;
            for (GOGI_DavedWindow* window : windows) ASSERT_EQ(0, op_close_window(engine, window));
            ASSERT_EQ(size_t(round + 1), asked.dialogsEnded.size());
            EXPECT_EQ(reinterpret_cast<uintptr_t>(asked.waiting.back().first), asked.dialogsEnded.back());
            // The late reply finds no question.
            asked.waiting.back().second(asked.waiting.back().first, GOGI_BUTTON_OK, nullptr, nullptr);
            op_run_slice(engine);
        }
        EXPECT_EQ(10u, asked.dialogsEnded.size());
        EXPECT_EQ(0, op_terminate_daved(engine));
        EXPECT_EQ(0, gogi_shutdown());
        EXPECT_EQ(10u, asked.dialogsEnded.size());
    });
    g_asked = nullptr;
}

namespace {

// A scroll asked for holds at once, as far as the document reaches (a second step asked before
// the page told where it went goes on from it), and the page's report then agrees.
TEST(DavedEngineQuestions, aScrollAskedForHoldsAtOnceAsFarAsTheDocumentReaches) {
    Asked asked;
    g_asked = &asked;
    std::string tall = questionPage("tall.html", "<html><head><style>::-webkit-scrollbar { display: none }</style></head>"
                                                 "<body style='margin:0'><div style='width:900px;height:2000px'></div><script>"
                                                 "addEventListener('scroll', function () { document.title = 'at ' + scrollX + ',' + scrollY; });"
                                                 "</script></body></html>");
    onOneThread([&] {
        QuestionEngine engine;
        ASSERT_TRUE(engine.load(tall));
        int x = -1, y = -1, width = 0, height = 0;
        ASSERT_TRUE(engine.until([&] { return op_get_document_size(engine.window, &width, &height) == 0 && height == 2000; })) << height;
        EXPECT_EQ(900, width);
        const struct {
            int x, y;
            int atX, atY;
        } cases[] = {{0, 300, 0, 300}, {50, 5000, 50, 2000 - QH}, {-50, -10, 0, 0}};
        for (const auto& c : cases) {
            ASSERT_EQ(0, op_set_scroll(engine.window, c.x, c.y));
            ASSERT_EQ(0, op_get_scroll_position(engine.window, &x, &y));
            EXPECT_EQ(c.atX, x) << c.x << "," << c.y << " at once";
            EXPECT_EQ(c.atY, y) << c.x << "," << c.y << " at once";
            // The page's scroll event (its title), and its report: the same place.
            const std::string at = "at " + std::to_string(c.atX) + "," + std::to_string(c.atY);
            char title[64] = "";
            ASSERT_TRUE(engine.until([&] { return op_get_title(engine.window, title, int(sizeof title)) == 0 && at == title; })) << title;
            ASSERT_TRUE(engine.until([&] { return true; }));
            ASSERT_EQ(0, op_get_scroll_position(engine.window, &x, &y));
            EXPECT_EQ(c.atX, x) << c.x << "," << c.y;
            EXPECT_EQ(c.atY, y) << c.x << "," << c.y;
        }
    });
    g_asked = nullptr;
}

}  // namespace
