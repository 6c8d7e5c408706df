// The browser engine over WPE WebKit: see DavedEngine.h.
#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/engine/DavedPlugins.h"

#include "platform/browser/webprocess/PageBridgeProtocol.h"
#include "utilities/QuoltTracer.h"
#include "utilities/os/zidad_debug.h"

#include <wpe/fdo.h>
#include <wpe/unstable/fdo-shm.h>
#include <wpe/webkit.h>
#include <glib-unix.h>
#include <gnutls/gnutls.h>
#include <gnutls/pkcs12.h>
#include <gnutls/x509.h>
#include <wayland-server.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <png.h>
#include <ctime>
#include <mutex>
#include <pthread.h>
#include <string>
#include <vector>

namespace davedbookmarks {
void reset(bool deleteFile);
}

namespace {

QuoltTracer s_tracer("platform/browser/engine", false);
QuoltTracer s_console("platform/browser/console", false);

// The keysym that stands for every engine key a page gets through the key queue of the injected
// script rather than from WebKit's own key table.
const uint32_t kQueuedKeySym = WPE_KEY_F20;
const int kQueuedKeyCode = 131;  // WebKit's keyCode of F20
// Text fields a window keeps for the input method (its page focuses one at a time).
const size_t kMaxFieldsPerWindow = 8;
// The longest an engine call waits for a page's or WebKit's answer (the main context runs meanwhile).
const gint64 kAnswerWait = 5 * G_USEC_PER_SEC;

// The script every page gets at document start: the engine's key codes, the KeyEvent object and
// the console lines.
const char* const kPageScript = R"JS(
(function () {
  if (window.__quoltKeys) return;
  var fixed = {166: 461, 250: 415, 178: 413, 228: 417, 227: 412};
  var queue = [];
  var current = 0;
  window.__quoltKeys = { push: function (code) { queue.push(code); } };
  function fix(e) {
    var code = e.keyCode, n;
    if (code === 131) {
      if (e.type === 'keydown') current = queue.length ? queue.shift() : 0;
      n = current;
    } else {
      n = fixed[code];
    }
    if (n !== undefined) {
      Object.defineProperty(e, 'keyCode', {value: n});
      Object.defineProperty(e, 'which', {value: n});
    }
  }
  window.addEventListener('keydown', fix, true);
  window.addEventListener('keyup', fix, true);
  window.addEventListener('keypress', fix, true);
  window.KeyEvent = window.KeyEvent || {};
  var keys = {VK_LEFT: 37, VK_UP: 38, VK_RIGHT: 39, VK_DOWN: 40, VK_ENTER: 13, VK_BACK: 461,
    VK_RED: 403, VK_GREEN: 404, VK_YELLOW: 405, VK_BLUE: 406, VK_PLAY: 415, VK_PAUSE: 19,
    VK_STOP: 413, VK_FAST_FWD: 417, VK_REWIND: 412, VK_PLAY_PAUSE: 463, VK_RECORD: 416,
    VK_TRACK_PREV: 424, VK_TRACK_NEXT: 425, VK_CHANNEL_UP: 427, VK_CHANNEL_DOWN: 428,
    VK_INFO: 457, VK_SUBTITLE: 460, VK_TELETEXT: 459};
  for (var k in keys) window.KeyEvent[k] = keys[k];
  for (var d = 0; d <= 9; ++d) window.KeyEvent['VK_' + d] = 48 + d;
  var handlers = window.webkit && window.webkit.messageHandlers;
  if (handlers && handlers.quoltPage && window.top === window) {
    var page = handlers.quoltPage;
    // A message: its kind and its fields, each URI-encoded, one a line.
    var send = function (kind, fields) {
      try { page.postMessage([kind].concat(fields.map(function (f) { return encodeURIComponent(String(f)); })).join('\n')); } catch (e) {}
    };
    // Scroll position and document size, as the engine answers them at once.
    var told = '';
    var tellScroll = function () {
      var d = document.documentElement;
      if (!d) return;
      var now = [Math.round(window.scrollX), Math.round(window.scrollY), d.scrollWidth, d.scrollHeight].join(',');
      if (now !== told) { told = now; send('scroll', [now]); }
    };
    window.addEventListener('scroll', tellScroll, true);
    // After the receiver's own scroll: the position the page took, even where it equals the last told.
    window.__quoltTellScroll = function () { told = ''; tellScroll(); };
    window.addEventListener('resize', tellScroll);
    window.addEventListener('load', tellScroll);
    document.addEventListener('DOMContentLoaded', tellScroll);
    setInterval(tellScroll, 250);
    // The link under the pointer or the highlight.
    var linkOf = function (n) { while (n && !(n.tagName === 'A' && n.href)) n = n.parentElement; return n ? n.href : ''; };
    var hovered = null;
    var tellLink = function (e) {
      var link = linkOf(e.target);
      if (link !== hovered) { hovered = link; send('hover', [link]); }
    };
    document.addEventListener('mouseover', tellLink, true);
    document.addEventListener('focusin', tellLink, true);
    // Text fields: the input method of the receiver.
    var fields = {}, nextField = 1, focusedField = 0;
    var editable = function (n) {
      if (!n) return false;
      if (n.tagName === 'TEXTAREA') return true;
      if (n.tagName !== 'INPUT') return false;
      var t = (n.type || 'text').toLowerCase();
      return ['text', 'password', 'search', 'email', 'url', 'tel', 'number'].indexOf(t) >= 0;
    };
    // id, x, y, width, height, password, multiline, maximum length, font size, value.
    var describe = function (n, id, op) {
      var r = n.getBoundingClientRect();
      send(op, [id, Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height),
                n.type === 'password' ? 1 : 0, n.tagName === 'TEXTAREA' ? 1 : 0, n.maxLength > 0 ? n.maxLength : -1,
                parseInt(getComputedStyle(n).fontSize, 10) || 0, n.value || '']);
    };
    document.addEventListener('focusin', function (e) {
      var n = e.target;
      if (!editable(n)) return;
      if (!n.__quoltField) { n.__quoltField = nextField++; fields[n.__quoltField] = n; }
      n.__quoltBefore = n.value;
      focusedField = n.__quoltField;
      describe(n, focusedField, 'imeCreate');
    }, true);
    document.addEventListener('focusout', function (e) {
      var n = e.target;
      if (!n.__quoltField || n.__quoltField !== focusedField || n.__quoltKeepFocus) return;
      focusedField = 0;
      send('imeCancel', [n.__quoltField]);
    }, true);
    var tellMoved = function () {
      var n = fields[focusedField];
      if (n) describe(n, focusedField, 'imeUpdate');
    };
    window.addEventListener('scroll', tellMoved, true);
    window.__quoltIme = {
      set: function (id, text, commit) {
        var n = fields[id];
        if (!n || !n.isConnected) return 0;
        n.value = text === null ? (n.__quoltBefore || '') : text;
        n.dispatchEvent(new Event('input', {bubbles: true}));
        if (commit) n.dispatchEvent(new Event('change', {bubbles: true}));
        return 1;
      }
    };
    // Spatial navigation over the page's focusable items.
    window.__quoltNavigate = function (direction) {
      var all = Array.prototype.filter.call(document.querySelectorAll(
          'a[href], button, input, select, textarea, [tabindex]'), function (n) {
        var r = n.getBoundingClientRect();
        return r.width > 0 && r.height > 0 && !n.disabled && n.tabIndex >= 0;
      });
      var from = document.activeElement && document.activeElement !== document.body ? document.activeElement : null;
      var fr = from ? from.getBoundingClientRect() : {left: 0, top: 0, right: 0, bottom: 0, width: 0, height: 0};
      var fx = fr.left + fr.width / 2, fy = fr.top + fr.height / 2, best = null, bestScore = Infinity;
      all.forEach(function (n) {
        if (n === from) return;
        var r = n.getBoundingClientRect(), x = r.left + r.width / 2, y = r.top + r.height / 2;
        var along, across;
        if (!from) { along = r.top + window.scrollY; across = r.left; if (direction !== 3 && direction !== 0) return; }
        else if (direction === 0) { if (r.left < fr.right - 1) return; along = r.left - fr.right; across = Math.abs(y - fy); }
        else if (direction === 2) { if (r.right > fr.left + 1) return; along = fr.left - r.right; across = Math.abs(y - fy); }
        else if (direction === 3) { if (r.top < fr.bottom - 1) return; along = r.top - fr.bottom; across = Math.abs(x - fx); }
        else { if (r.bottom > fr.top + 1) return; along = fr.top - r.bottom; across = Math.abs(x - fx); }
        var score = along + 2 * across;
        if (score < bestScore) { bestScore = score; best = n; }
      });
      if (!best) return 1;
      best.focus();
      best.scrollIntoView({block: 'nearest', inline: 'nearest'});
      return 0;
    };
    window.__quoltHighlight = function (on) {
      if (!on && document.activeElement && document.activeElement.blur) document.activeElement.blur();
      if (on && !document.activeElement || on && document.activeElement === document.body) window.__quoltNavigate(3);
      return 0;
    };
    // A page asking to handle a protocol: the receiver's permission question.
    navigator.registerProtocolHandler = function (scheme, url) {
      send('webHandler', [scheme, url]);
    };
  }
  if (window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quoltConsole) {
    var post = window.webkit.messageHandlers.quoltConsole;
    ['log', 'info', 'warn', 'error'].forEach(function (level) {
      var original = console[level];
      console[level] = function () {
        try { post.postMessage(level + ': ' + Array.prototype.join.call(arguments, ' ')); } catch (e) {}
        if (original) original.apply(console, arguments);
      };
    });
  }
})();
)JS";

struct Certificate {
    GTlsCertificate* certificate;
    int id;
};

// A PKCS #12 file's certificate chain and private key as one PEM text, read by GnuTLS with the
// password given ("" for none). GLib's own reader (glib-networking) first decrypts the file without
// the password and takes only a failed decryption as the sign that one is needed: about one file in
// 300 decrypts without it into bytes that end in valid padding, GnuTLS then reports a broken
// structure, and that reader refuses the file however right the password. Empty, with the reason
// in why, for a file that is not PKCS #12, has no MAC or one the password does not match, or holds
// no key with its certificate. The key is in the clear in the text, after the certificates (so
// that no copy of it is left in a buffer the text outgrew): the caller wipes it.
std::string pkcs12AsPem(const gchar* data, gsize length, const char* password, std::string& why) {
    std::string pem;
    gnutls_pkcs12_t file = nullptr;
    gnutls_x509_privkey_t key = nullptr;
    gnutls_x509_crt_t* chain = nullptr;
    unsigned chainLength = 0;
    int rc = length <= 0xFFFFFFFFu ? gnutls_pkcs12_init(&file) : GNUTLS_E_MEMORY_ERROR;
    if (rc >= 0) {
        gnutls_datum_t bytes{reinterpret_cast<unsigned char*>(const_cast<gchar*>(data)), unsigned(length)};
        rc = gnutls_pkcs12_import(file, &bytes, GNUTLS_X509_FMT_DER, 0);
    }
    if (rc >= 0) rc = gnutls_pkcs12_verify_mac(file, password);
    // The chain as GLib's reader gives it: with a self-signed authority of the file as the issuer.
    if (rc >= 0)
        rc = gnutls_pkcs12_simple_parse(file, password, &key, &chain, &chainLength, nullptr, nullptr, nullptr,
                                        GNUTLS_PKCS12_SP_INCLUDE_SELF_SIGNED);
    if (rc >= 0 && (!key || chainLength == 0)) rc = GNUTLS_E_REQUESTED_DATA_NOT_AVAILABLE;
    gnutls_datum_t text{nullptr, 0};
    for (unsigned i = 0; rc >= 0 && i < chainLength; ++i) {
        rc = gnutls_x509_crt_export2(chain[i], GNUTLS_X509_FMT_PEM, &text);
        if (rc >= 0) pem.append(reinterpret_cast<const char*>(text.data), text.size);
        gnutls_free(text.data);
        text = gnutls_datum_t{nullptr, 0};
    }
    if (rc >= 0) rc = gnutls_x509_privkey_export2_pkcs8(key, GNUTLS_X509_FMT_PEM, nullptr, GNUTLS_PKCS_PLAIN, &text);
    if (rc >= 0) pem.append(reinterpret_cast<const char*>(text.data), text.size);
    if (text.data) gnutls_memset(text.data, 0, text.size);
    gnutls_free(text.data);
    if (rc < 0) {
        why = gnutls_strerror(rc);
        if (!pem.empty()) gnutls_memset(&pem[0], 0, pem.size());
        pem.clear();
    }
    for (unsigned i = 0; i < chainLength; ++i) gnutls_x509_crt_deinit(chain[i]);
    gnutls_free(chain);
    if (key) gnutls_x509_privkey_deinit(key);
    if (file) gnutls_pkcs12_deinit(file);
    return pem;
}

// A web process's connection to the page bridge.
struct BridgeConnection {
    int fd = -1;
    guint watch = 0;
    std::string received;
};

}  // namespace

struct GOGI_Screen {
    int width = 0;
    int height = 0;
    int stride = 0;
    uint32_t* buffer = nullptr;
    void* datum = nullptr;
    GOGI_FlushCallback flush = nullptr;
    std::vector<uint32_t> composed;
};

struct GOGI_DavedWindow;

// What a view's exported frames go to. The view can outlive its window: WebKit keeps it (and
// with it the backend and its exportable) while a script run of it or another request waits for
// the web process, and its frames still arrive then. The target outlives the window, goes with the
// exportable, and loses its window when the window closes.
namespace {
struct ExportTarget {
    GOGI_DavedWindow* window = nullptr;
    wpe_view_backend_exportable_fdo* exportable = nullptr;
};
}  // namespace

struct GOGI_DavedWindow {
    GOGI_Daved* engine = nullptr;
    void* datum = nullptr;
    GOGI_Screen* screen = nullptr;
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;
    bool visible = false;
    bool focused = false;
    bool transparent = false;
    unsigned char background[4] = {255, 255, 255, 255};  // alpha, red, green, blue
    bool highlight = true;
    std::string pendingUrl;
    std::string uri;
    // WebKit side, made on the engine thread.
    wpe_view_backend_exportable_fdo* exportable = nullptr;
    ExportTarget* exportTarget = nullptr;  // the backend's: freed with the exportable
    WebKitWebView* view = nullptr;
    WebKitUserContentManager* content = nullptr;
    std::vector<uint32_t> frame;  // premultiplied, as WebKit draws it
    int frameWidth = 0, frameHeight = 0;
    bool frameCompletePending = false;
    int loadStatus = GOGI_LOAD_OK;
    bool history = true;  // its loads enter the global history
    GOGI_PlayerTypeQuery playerTypes = nullptr;  // its pages the receiver's player plays
    // The page numbers its view has had, the latest last: a navigation into another web process
    // gives the view a new one, and the page left behind still calls as it goes (its pagehide).
    std::vector<guint64> pages;
    bool loading = false;  // a load started and not yet committed (the page number may change)
    int scrollX = 0, scrollY = 0, documentWidth = 0, documentHeight = 0;
    std::string title;
    // Set while a script run the engine gave up waiting for has not ended (its page is busy, an
    // endless script perhaps): the window's next questions to its page fail without a wait.
    std::shared_ptr<const bool> scriptAnswered;
};

struct GOGI_CertificateManager {
    GOGI_Daved* engine;
};

struct GOGI_Daved {
    GOGI_NotificationCallback callback = nullptr;
    void* datum = nullptr;
    std::vector<std::string> families;
    std::map<std::string, int> protocols;
    std::string uaSuffix;
    std::string uaExtension;
    std::map<std::string, std::string> prefs;
    std::vector<Certificate> certificates;
    int nextCertificateId = 1;
    // Server certificates accepted for one host each.
    std::vector<std::pair<GTlsCertificate*, std::string>> trustedServers;
    // Client-certificate requests waiting for the receiver's answer, by their number.
    std::map<uintptr_t, WebKitAuthenticationRequest*> pendingRequests;
    uintptr_t nextRequest = 1;
    std::vector<GOGI_DavedWindow*> windows;  // bottom first
    int nextWindowId = 1;
    WebKitWebContext* context = nullptr;
    WebKitSettings* settings = nullptr;
    std::vector<GOGI_Cookie> cookies;
    std::vector<std::string> cookieTexts;
    // The page bridge: its folder, socket, listening watch and connections.
    GOGI_PageCallHandler pageCall = nullptr;
    // The handlers of prefixed page calls (the add-ons' objects), by prefix.
    std::vector<std::pair<std::string, GOGI_PageCallHandler>> prefixedCalls;
    std::vector<GOGI_WindowClosedListener> windowClosedListeners;
    // Work other threads hand to the engine thread (op_post_to_engine), run at the next slice.
    std::mutex postedMutex;
    std::vector<std::pair<GOGI_EngineTask, void*>> posted;
    std::vector<std::string> pageScripts;
    GOGI_KeyFilter keyFilter = nullptr;
    // The handlers of the protocols served by the receiver, by scheme.
    std::map<std::string, std::pair<GOGI_ProtocolHandler, void*>> protocolHandlers;
    std::map<std::string, std::string> pageState;
    std::string bridgeFolder;
    std::string bridgePath;
    int bridgeListener = -1;
    guint bridgeWatch = 0;
    std::vector<BridgeConnection*> bridgeConnections;
    // Calls of a page whose number no window has yet: a page a navigation brought into a new web
    // process runs its start script before its view learns the new page number. Answered once a
    // window has the number, or (a plug-in call) refused when the page's own wait is over, or
    // (any other) answered without a window once no window's load waits for its commit.
    struct PendingBridgeRequest {
        BridgeConnection* connection;
        std::string line;
        gint64 until;
    };
    std::vector<PendingBridgeRequest> pendingBridgeRequests;
    guint pendingBridgeWatch = 0;
    // Questions waiting for the receiver's reply, by their number (the reply's user datum).
    struct Question {
        GOGI_DAVED_EVENT event;
        GOGI_DavedWindow* window;
        WebKitScriptDialog* dialog;
        WebKitAuthenticationRequest* login;
        WebKitPermissionRequest* permission;
    };
    std::map<uintptr_t, Question> questions;
    // Focused text fields by the input method's id: the window and the page's own number.
    std::map<uintptr_t, std::pair<GOGI_DavedWindow*, long>> fields;
    uintptr_t nextField = 1;
    // The global history, newest first.
    struct Visit {
        std::string url;
        std::string title;
        long lastAccess;
        long popularity;
    };
    std::vector<Visit> history;
};

namespace {

// The process's engine state: one engine, one screen, one engine thread.
std::mutex g_lock;
GOGI_Daved* g_engine = nullptr;
GOGI_Screen* g_screen = nullptr;
void* g_gogiDatum = nullptr;
std::vector<std::string> g_fonts;
std::atomic<bool> g_started{false};
pthread_t g_thread;
bool g_wpeReady = false;
long g_heapLimit = 0;
long g_allocatedLimit = 0;

// A test's hold on the engine's start: with QUOLT_ENGINE_HOLD set in the environment, the first
// op_create_daved waits until the console's "engine_hold off" (so that what the broadcast tells
// while a receiver's browser starts can be made to come before the browser is up).
std::mutex g_holdLock;
std::condition_variable g_holdChanged;
bool g_held = false;

void engineHoldCommand(void* argument) {
    const char* text = static_cast<const char*>(argument);
    char state[4] = {};
    if (text == nullptr || std::sscanf(text, "%3s", state) != 1 || std::strcmp(state, "off") != 0) {
        ZIDAD_DebugOut("usage: engine_hold off\n", 0);
        return;
    }
    {
        std::lock_guard<std::mutex> hold(g_holdLock);
        g_held = false;
    }
    g_holdChanged.notify_all();
    ZIDAD_DebugOut("platform/browser: the engine's start goes on\n", 0);
}

void waitWhileHeld() {
    static std::once_flag once;
    std::call_once(once, [] {
        const char* asked = getenv("QUOLT_ENGINE_HOLD");
        if (asked == nullptr || *asked == '\0') return;
        {
            std::lock_guard<std::mutex> hold(g_holdLock);
            g_held = true;
        }
        ZIDAD_RegisterCommand("engine_hold", "Let the held start of the browser engine go on: off", engineHoldCommand,
                              ZIDAD_DEBUG_PARAM_STRING);
        ZIDAD_DebugOut("platform/browser: the engine's start is held (engine_hold off lets it go on)\n", 0);
    });
    std::unique_lock<std::mutex> hold(g_holdLock);
    g_holdChanged.wait(hold, [] { return !g_held; });
}

void onEngineThread(const char* call) {
    if (g_started.load() && !pthread_equal(pthread_self(), g_thread)) {
        std::fprintf(stderr, "platform/browser: %s called off the engine thread\n", call);
        std::abort();
    }
}

void notify(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    GOGI_Daved* engine = window ? window->engine : g_engine;
    if (engine && engine->callback) engine->callback(engine, window, event, data);
}

void notifyText(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, const char* text, int32_t status = 0) {
    GOGI_EventData data;
    std::memset(&data, 0, sizeof data);
    data.word[0] = reinterpret_cast<uintptr_t>(text);
    gogi_event_set_status(&data, status);
    notify(window, event, &data);
}

std::string userAgent(GOGI_Daved* engine) {
    static std::string base;
    if (base.empty()) {
        WebKitSettings* probe = webkit_settings_new();
        base = webkit_settings_get_user_agent(probe);
        g_object_unref(probe);
    }
    std::string ua = base;
    if (!engine->uaSuffix.empty()) ua += " " + engine->uaSuffix;
    if (!engine->uaExtension.empty()) ua += " " + engine->uaExtension;
    return ua;
}

void applySettings(GOGI_Daved* engine) {
    if (!engine->settings) return;
    webkit_settings_set_user_agent(engine->settings, userAgent(engine).c_str());
    auto spatial = engine->prefs.find("User Prefs/Enable Spatial Navigation");
    webkit_settings_set_enable_spatial_navigation(engine->settings,
                                                  spatial != engine->prefs.end() && spatial->second == "1");
    auto language = engine->prefs.find("Network/HTTP Accept Language");
    if (engine->context && language != engine->prefs.end() && !language->second.empty()) {
        const char* languages[] = {language->second.c_str(), nullptr};
        webkit_web_context_set_preferred_languages(engine->context, languages);
    }
}

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_ignore_thread_begin();
extern "C" void __tsan_ignore_thread_end();
void ignoreSharedPagesBegin() { __tsan_ignore_thread_begin(); }
void ignoreSharedPagesEnd() { __tsan_ignore_thread_end(); }
#else
void ignoreSharedPagesBegin() {}
void ignoreSharedPagesEnd() {}
#endif

// Export of a frame: keep its pixels; the frame is completed by the next gogi_update_screen. A
// frame of a view whose window has closed is given back unseen.
void exportShmBuffer(void* data, wpe_fdo_shm_exported_buffer* exported) {
    ExportTarget* target = static_cast<ExportTarget*>(data);
    GOGI_DavedWindow* window = target->window;
    if (window == nullptr) {
        wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(target->exportable, exported);
        return;
    }
    wl_shm_buffer* buffer = wpe_fdo_shm_exported_buffer_get_shm_buffer(exported);
    wl_shm_buffer_begin_access(buffer);
    int width = wl_shm_buffer_get_width(buffer);
    int height = wl_shm_buffer_get_height(buffer);
    int stride = wl_shm_buffer_get_stride(buffer);
    uint32_t format = wl_shm_buffer_get_format(buffer);
    const unsigned char* pixels = static_cast<const unsigned char*>(wl_shm_buffer_get_data(buffer));
    window->frame.resize(size_t(width) * height);
    // The web process writes these shared pages; the thread sanitizer, which sees only this
    // process, took them for a stack of an ended thread at the same address. It does not look at
    // the copy out of them.
    ignoreSharedPagesBegin();
    for (int y = 0; y < height; ++y)
        std::memcpy(&window->frame[size_t(y) * width], pixels + size_t(y) * stride, size_t(width) * 4);
    ignoreSharedPagesEnd();
    if (format == WL_SHM_FORMAT_XRGB8888)
        for (uint32_t& p : window->frame) p |= 0xFF000000u;
    wl_shm_buffer_end_access(buffer);
    window->frameWidth = width;
    window->frameHeight = height;
    wpe_view_backend_exportable_fdo_dispatch_release_shm_exported_buffer(window->exportable, exported);
    window->frameCompletePending = true;
    notify(window, GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr);
}

void recordVisit(GOGI_DavedWindow* window);

// Keeps the view's page number among the window's (a few: the oldest go).
void notePage(GOGI_DavedWindow* window) {
    if (!window->view) return;
    const guint64 page = webkit_web_view_get_page_id(window->view);
    auto& pages = window->pages;
    if (!pages.empty() && pages.back() == page) return;
    pages.erase(std::remove(pages.begin(), pages.end(), page), pages.end());
    pages.push_back(page);
    if (pages.size() > 16) pages.erase(pages.begin());
}

void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    notePage(window);
    window->loading = event == WEBKIT_LOAD_STARTED || event == WEBKIT_LOAD_REDIRECTED;
    if (event == WEBKIT_LOAD_STARTED) {
        window->loadStatus = GOGI_LOAD_OK;
        trace_output(&s_tracer, 4, 1, 0, trace_string("window %d: loading %s\n", window->id, window->uri.c_str()));
        notifyText(window, GOGI_DAVED_EVT_LOADING_STARTED, window->uri.c_str());
    } else if (event == WEBKIT_LOAD_FINISHED) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: loaded %s (status %d)\n", window->id,
                                                       window->uri.c_str(), window->loadStatus));
        recordVisit(window);
        notifyText(window, GOGI_DAVED_EVT_LOADING_FINISHED, window->uri.c_str(), window->loadStatus);
    }
}

gboolean onLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
        window->loadStatus = GOGI_LOAD_STOPPED;
        return TRUE;
    }
    if (window->loadStatus == GOGI_LOAD_OK) window->loadStatus = GOGI_LOAD_FAILED;
    trace_output(&s_tracer, 1, 1, 0, trace_string("window %d: %s failed: %s\n", window->id, uri, error->message));
    // The page could not be had (no answer, a refused connection): the application hears of it.
    notifyText(window, GOGI_DAVED_EVT_CONTENT_ERROR, uri, window->loadStatus);
    return TRUE;  // no error page: the application sees an empty window
}

gboolean onTlsError(WebKitWebView*, gchar* uri, GTlsCertificate*, GTlsCertificateFlags errors, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    window->loadStatus = GOGI_LOAD_TLS_FAILED;
    trace_output(&s_tracer, 1, 1, 0, trace_string("window %d: %s refused: certificate not trusted (0x%x)\n",
                                                   window->id, uri, unsigned(errors)));
    return TRUE;
}

void onUriChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    const char* uri = webkit_web_view_get_uri(view);
    window->uri = uri ? uri : "";
    notifyText(window, GOGI_DAVED_EVT_URL_CHANGED, window->uri.c_str());
}

void onTitleChanged(WebKitWebView* view, GParamSpec*, gpointer data) {
    const char* title = webkit_web_view_get_title(view);
    std::string copy = title ? title : "";
    GOGI_DavedWindow* titled = static_cast<GOGI_DavedWindow*>(data);
    titled->title = copy;
    for (auto& visit : titled->engine->history)
        if (visit.url == titled->uri) visit.title = copy;
    notifyText(static_cast<GOGI_DavedWindow*>(data), GOGI_DAVED_EVT_TITLE_CHANGED, copy.c_str());
}

// An address without its fragment (the part a page keeps to itself).
std::string withoutFragment(const std::string& address) { return address.substr(0, address.find('#')); }

// Whether a response the window could show goes to the receiver's player instead: the window asks
// for it, the player plays the type, and it is the window's page itself. WebKit tells no frame
// with a response; while a load of the window has not committed, the view's main resource is the
// page loading (its address after redirects; the view's own address stays the shown page's until
// the new one commits), so a frame's response has another address. Once no load is pending the
// main resource may be a stale one (a load the player took leaves it behind), so then every
// response is a frame's.
bool forThePlayer(GOGI_DavedWindow* window, WebKitWebView* view, const std::string& url, const std::string& mime) {
    if (!window->loading || !window->playerTypes || mime.empty() || window->playerTypes(mime.c_str()) != 1) return false;
    WebKitWebResource* page = webkit_web_view_get_main_resource(view);
    const char* address = page ? webkit_web_resource_get_uri(page) : nullptr;
    return address && withoutFragment(address) == withoutFragment(url);
}

gboolean onDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action =
            webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        WebKitURIRequest* request = webkit_navigation_action_get_request(action);
        const char* uri = webkit_uri_request_get_uri(request);
        // The receiver may set the user agent for this address before the request goes out.
        std::string copy = uri ? uri : "";
        // A protocol the receiver knows but does not serve: it hears of the address instead.
        std::string scheme = copy.substr(0, copy.find(':'));
        auto known = window->engine->protocols.find(scheme);
        if (known != window->engine->protocols.end() && known->second == 0 && copy.find(':') != std::string::npos) {
            GOGI_EventData event;
            std::memset(&event, 0, sizeof event);
            event.word[0] = reinterpret_cast<uintptr_t>(copy.c_str());
            event.word[1] = reinterpret_cast<uintptr_t>(scheme.c_str());
            notify(window, GOGI_DAVED_EVT_UNKNOWN_PROTOCOL, &event);
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        notifyText(window, GOGI_DAVED_EVT_NAVIGATION, copy.c_str());
        webkit_policy_decision_use(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        WebKitResponsePolicyDecision* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
        WebKitURIResponse* answer = webkit_response_policy_decision_get_response(response);
        std::string url = webkit_uri_response_get_uri(answer) ? webkit_uri_response_get_uri(answer) : "";
        std::string mime = webkit_uri_response_get_mime_type(answer) ? webkit_uri_response_get_mime_type(answer) : "";
        if (webkit_response_policy_decision_is_mime_type_supported(response) && !forThePlayer(window, view, url, mime))
            return FALSE;
        const char* suggested = webkit_uri_response_get_suggested_filename(answer);
        std::string name = suggested ? suggested : "";
        GOGI_EventData event;
        std::memset(&event, 0, sizeof event);
        GOGI_DownloadData* record = gogi_event_record<GOGI_DownloadData>(&event);
        record->url = url.c_str();
        record->filename = suggested ? name.c_str() : nullptr;
        record->mimeType = mime.c_str();
        guint64 length = webkit_uri_response_get_content_length(answer);
        record->length = length ? int64_t(length) : -1;
        trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: download %s (%s)\n", window->id, url.c_str(), mime.c_str()));
        // The engine downloads nothing itself: the receiver decides (its player, its error page).
        webkit_policy_decision_ignore(decision);
        notify(window, GOGI_DAVED_EVT_DOWNLOAD, &event);
        return TRUE;
    }
    return FALSE;
}

void onClientCertificateCancelled(WebKitAuthenticationRequest* request, gpointer data);

// Takes a waiting client-certificate request out (null when it has ended already); it no longer
// hears of its end.
WebKitAuthenticationRequest* takeClientCertificateRequest(GOGI_Daved* engine, uintptr_t number) {
    auto pending = engine->pendingRequests.find(number);
    if (pending == engine->pendingRequests.end()) return nullptr;
    WebKitAuthenticationRequest* request = pending->second;
    engine->pendingRequests.erase(pending);
    g_signal_handlers_disconnect_by_func(request, reinterpret_cast<gpointer>(&onClientCertificateCancelled),
                                         reinterpret_cast<gpointer>(number));
    return request;
}

// WebKit ended a client-certificate request before the receiver answered it: it does so with
// the view's open request when the page's load is told to have started, which may come after
// the request. An answer after this finds nothing to answer.
void onClientCertificateCancelled(WebKitAuthenticationRequest* request, gpointer data) {
    GOGI_Daved* engine = g_engine;
    if (!engine || !takeClientCertificateRequest(engine, reinterpret_cast<uintptr_t>(data))) return;
    trace_output(&s_tracer, 2, 1, 0, trace_string("client certificate request for %s ended before its answer\n",
                                                   webkit_authentication_request_get_host(request)));
    g_object_unref(request);
}

// The receiver's answer to a client-certificate request (on the engine thread). Answered later
// than the notification that asked, the request may have ended (see above).
void answerClientCertificate(void* datum, int, int, int id) {
    GOGI_Daved* engine = g_engine;
    if (!engine) return;
    WebKitAuthenticationRequest* request = takeClientCertificateRequest(engine, reinterpret_cast<uintptr_t>(datum));
    if (!request) return;
    GTlsCertificate* chosen = nullptr;
    for (const Certificate& c : engine->certificates)
        if (c.id == id) chosen = c.certificate;
    trace_output(&s_tracer, 3, 1, 0, trace_string("client certificate %d for %s\n", chosen ? id : 0,
                                                   webkit_authentication_request_get_host(request)));
    if (chosen) {
        WebKitCredential* credential = webkit_credential_new_for_certificate(chosen, WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
        webkit_authentication_request_authenticate(request, credential);
        webkit_credential_free(credential);
    } else {
        webkit_authentication_request_authenticate(request, nullptr);
    }
    g_object_unref(request);
}

// A question's number, kept until its reply (or its end).
uintptr_t ask(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, WebKitScriptDialog* dialog, WebKitAuthenticationRequest* login,
              WebKitPermissionRequest* permission) {
    GOGI_Daved* engine = window->engine;
    uintptr_t number = engine->nextRequest++;
    engine->questions[number] = GOGI_Daved::Question{event, window, dialog, login, permission};
    return number;
}

// Takes a waiting question out; false when it has ended already.
bool takeQuestion(uintptr_t number, GOGI_Daved::Question& question) {
    GOGI_Daved* engine = g_engine;
    if (!engine) return false;
    auto found = engine->questions.find(number);
    if (found == engine->questions.end()) return false;
    question = found->second;
    engine->questions.erase(found);
    return true;
}

// The script dialog being asked now (its reply may come inside the notification: WebKit then
// ends the dialog itself when the signal returns).
WebKitScriptDialog* g_askingDialog = nullptr;

void closeDialog(WebKitScriptDialog* dialog, int button, const char* text) {
    WebKitScriptDialogType type = webkit_script_dialog_get_dialog_type(dialog);
    bool ok = button == GOGI_BUTTON_OK || button == GOGI_BUTTON_YES;
    if (type == WEBKIT_SCRIPT_DIALOG_CONFIRM || type == WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        webkit_script_dialog_confirm_set_confirmed(dialog, ok ? TRUE : FALSE);
    if (type == WEBKIT_SCRIPT_DIALOG_PROMPT && ok) webkit_script_dialog_prompt_set_text(dialog, text ? text : "");
    if (dialog != g_askingDialog) webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
}

void replyDialog(void* userDatum, int button, const char* text1, const char*) {
    GOGI_Daved::Question question;
    if (!takeQuestion(reinterpret_cast<uintptr_t>(userDatum), question) || !question.dialog) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: dialog answered %d\n", question.window->id, button));
    closeDialog(question.dialog, button, text1);
}

void endLogin(WebKitAuthenticationRequest* login, const char* user, const char* password) {
    if (user) {
        WebKitCredential* credential = webkit_credential_new(user, password ? password : "", WEBKIT_CREDENTIAL_PERSISTENCE_FOR_SESSION);
        webkit_authentication_request_authenticate(login, credential);
        webkit_credential_free(credential);
    } else {
        webkit_authentication_request_authenticate(login, nullptr);
    }
    g_object_unref(login);
}

void replyLogin(void* userDatum, int button, const char* user, const char* password) {
    GOGI_Daved::Question question;
    if (!takeQuestion(reinterpret_cast<uintptr_t>(userDatum), question) || !question.login) return;
    endLogin(question.login, button == 1 ? (user ? user : "") : nullptr, password);
}

void replyPermission(void* userDatum, int allowed, int, const char*) {
    GOGI_Daved::Question question;
    if (!takeQuestion(reinterpret_cast<uintptr_t>(userDatum), question)) return;
    if (question.permission) {
        if (allowed) webkit_permission_request_allow(question.permission);
        else webkit_permission_request_deny(question.permission);
        g_object_unref(question.permission);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: permission %s\n", question.window->id, allowed ? "given" : "refused"));
}

// Ends a window's waiting questions (the window closes): each one as if refused, and the
// receiver hears that it ended.
void endQuestions(GOGI_DavedWindow* window) {
    GOGI_Daved* engine = window->engine;
    std::vector<uintptr_t> ended;
    for (const auto& q : engine->questions)
        if (q.second.window == window) ended.push_back(q.first);
    for (uintptr_t number : ended) {
        GOGI_Daved::Question question;
        if (!takeQuestion(number, question)) continue;
        GOGI_DAVED_EVENT cancelled = GOGI_DAVED_EVT_DIALOG_CANCELLED;
        if (question.dialog) closeDialog(question.dialog, GOGI_BUTTON_CANCEL, nullptr);
        if (question.login) {
            webkit_authentication_request_cancel(question.login);
            g_object_unref(question.login);
            cancelled = GOGI_DAVED_EVT_AUTHENTICATION_CANCELLED;
        }
        if (question.permission) {
            webkit_permission_request_deny(question.permission);
            g_object_unref(question.permission);
            cancelled = GOGI_DAVED_EVT_PERMISSION_CANCELLED;
        }
        if (question.event == GOGI_DAVED_EVT_ASK_PERMISSION) cancelled = GOGI_DAVED_EVT_PERMISSION_CANCELLED;
        GOGI_EventData data;
        std::memset(&data, 0, sizeof data);
        data.word[0] = number;
        notify(window, cancelled, &data);
    }
}

std::string originOf(const char* uri) {
    if (!uri) return "";
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return "";
    std::string origin = std::string(g_uri_get_scheme(parsed)) + "://" + (g_uri_get_host(parsed) ? g_uri_get_host(parsed) : "");
    if (g_uri_get_port(parsed) > 0) origin += ":" + std::to_string(g_uri_get_port(parsed));
    g_uri_unref(parsed);
    return origin;
}

int callReceiver(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data) {
    GOGI_Daved* engine = window->engine;
    return engine && engine->callback ? engine->callback(engine, window, event, data) : -3;
}

// WebKit ended a login that waits for the receiver (its page loads another, its load failed):
// the receiver hears of it. The logins this program cancels were taken out before.
void onLoginCancelled(WebKitAuthenticationRequest*, gpointer data) {
    GOGI_Daved::Question question;
    uintptr_t number = reinterpret_cast<uintptr_t>(data);
    if (!takeQuestion(number, question) || !question.login) return;
    g_signal_handlers_disconnect_by_data(question.login, data);
    g_object_unref(question.login);
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: login ended by the page\n", question.window->id));
    GOGI_EventData event;
    std::memset(&event, 0, sizeof event);
    event.word[0] = number;
    notify(question.window, GOGI_DAVED_EVT_AUTHENTICATION_CANCELLED, &event);
}

gboolean onAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    std::string host = webkit_authentication_request_get_host(request);
    if (webkit_authentication_request_get_scheme(request) == WEBKIT_AUTHENTICATION_SCHEME_CLIENT_CERTIFICATE_REQUESTED) {
        GOGI_Daved* engine = window->engine;
        uintptr_t number = engine->nextRequest++;
        engine->pendingRequests[number] = WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request));
        g_signal_connect(request, "cancelled", G_CALLBACK(onClientCertificateCancelled), reinterpret_cast<gpointer>(number));
        GOGI_EventData event;
        std::memset(&event, 0, sizeof event);
        event.word[1] = GOGI_DIALOG_CLIENT_CERT_SELECT;
        event.word[4] = reinterpret_cast<uintptr_t>(host.c_str());
        event.word[7] = number;
        event.word[8] = reinterpret_cast<uintptr_t>(&answerClientCertificate);
        int taken = engine->callback ? engine->callback(engine, window, GOGI_DAVED_EVT_DIALOG, &event) : -3;
        if (taken != 0) answerClientCertificate(reinterpret_cast<void*>(number), 1, 1, 0);
        return TRUE;
    }
    // A login: the receiver's dialog asks for the name and password; not taken, it goes on
    // without them, as the dialog's cancel does (the page gets the server's refusal).
    WebKitCredential* proposed = webkit_authentication_request_get_proposed_credential(request);
    std::string user = proposed && webkit_credential_get_username(proposed) ? webkit_credential_get_username(proposed) : "";
    if (proposed) webkit_credential_free(proposed);
    std::string realm = webkit_authentication_request_get_realm(request) ? webkit_authentication_request_get_realm(request) : "";
    std::string origin = originOf(window->uri.c_str());
    uintptr_t number = ask(window, GOGI_DAVED_EVT_AUTHENTICATION, nullptr, WEBKIT_AUTHENTICATION_REQUEST(g_object_ref(request)), nullptr);
    g_signal_connect(request, "cancelled", G_CALLBACK(onLoginCancelled), reinterpret_cast<gpointer>(number));
    GOGI_EventData event;
    std::memset(&event, 0, sizeof event);
    GOGI_AuthenticationData* login = gogi_event_record<GOGI_AuthenticationData>(&event);
    login->userDatum = reinterpret_cast<void*>(number);
    login->reply = replyLogin;
    login->host = host.c_str();
    login->port = uint16_t(webkit_authentication_request_get_port(request));
    login->user = user.c_str();
    login->message = realm.c_str();
    login->origin = origin.c_str();
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: login for %s:%u\n", window->id, host.c_str(), unsigned(login->port)));
    if (callReceiver(window, GOGI_DAVED_EVT_AUTHENTICATION, &event) != 0) {
        GOGI_Daved::Question question;
        if (takeQuestion(number, question) && question.login) endLogin(question.login, nullptr, nullptr);
    }
    return TRUE;
}

gboolean onScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    GOGI_EventData event;
    std::memset(&event, 0, sizeof event);
    GOGI_DialogData* record = gogi_event_record<GOGI_DialogData>(&event);
    std::string message = webkit_script_dialog_get_message(dialog) ? webkit_script_dialog_get_message(dialog) : "";
    std::string origin = originOf(window->uri.c_str());
    std::string defaultText;
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
        case WEBKIT_SCRIPT_DIALOG_ALERT:
            record->kind = GOGI_DIALOG_JS_ALERT;
            record->buttons = GOGI_BUTTON_OK;
            break;
        case WEBKIT_SCRIPT_DIALOG_CONFIRM:
            record->kind = GOGI_DIALOG_JS_CONFIRM;
            record->buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
            break;
        case WEBKIT_SCRIPT_DIALOG_PROMPT:
            record->kind = GOGI_DIALOG_JS_PROMPT;
            record->buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
            defaultText = webkit_script_dialog_prompt_get_default_text(dialog) ? webkit_script_dialog_prompt_get_default_text(dialog) : "";
            record->defaultText = defaultText.c_str();
            break;
        default:
            record->kind = GOGI_DIALOG_ASK_CONFIRMATION;
            record->buttons = GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL;
            break;
    }
    record->title = origin.c_str();
    record->message = message.c_str();
    record->origin = origin.c_str();
    uintptr_t number = ask(window, GOGI_DAVED_EVT_DIALOG, webkit_script_dialog_ref(dialog), nullptr, nullptr);
    record->userDatum = reinterpret_cast<void*>(number);
    record->reply = reinterpret_cast<void*>(&replyDialog);
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: script dialog %d\n", window->id, int(record->kind)));
    WebKitScriptDialog* outer = g_askingDialog;
    g_askingDialog = dialog;
    if (callReceiver(window, GOGI_DAVED_EVT_DIALOG, &event) != 0) replyDialog(reinterpret_cast<void*>(number), GOGI_BUTTON_CANCEL, nullptr, nullptr);
    g_askingDialog = outer;
    return TRUE;
}

void onConsole(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    char* text = jsc_value_to_string(value);
    trace_output(&s_console, 3, 1, 0, trace_string("window %d: %s\n", window->id, text ? text : ""));
    g_free(text);
}

void askPermission(GOGI_DavedWindow* window, uintptr_t kind, WebKitPermissionRequest* request, const char* message, const char* text) {
    // A page's own question (a handler) while another of its window waits: refused, so that a
    // page calling in a loop does not open a dialog window per call.
    if (!request)
        for (const auto& waiting : window->engine->questions)
            if (waiting.second.window == window && waiting.second.event == GOGI_DAVED_EVT_ASK_PERMISSION && !waiting.second.permission) {
                trace_output(&s_tracer, 2, 1, 0, trace_string("window %d: handler question refused, one waits\n", window->id));
                return;
            }
    std::string origin = originOf(window->uri.c_str());
    uintptr_t number = ask(window, GOGI_DAVED_EVT_ASK_PERMISSION, nullptr, nullptr, request ? WEBKIT_PERMISSION_REQUEST(g_object_ref(request)) : nullptr);
    GOGI_EventData event;
    std::memset(&event, 0, sizeof event);
    GOGI_AskPermission* record = gogi_event_record<GOGI_AskPermission>(&event);
    record->kind = kind;
    record->origin = origin.c_str();
    record->reply = replyPermission;
    record->message = message;
    record->text = text;
    record->userDatum = reinterpret_cast<void*>(number);
    if (callReceiver(window, GOGI_DAVED_EVT_ASK_PERMISSION, &event) != 0) replyPermission(reinterpret_cast<void*>(number), 0, 0, nullptr);
}

gboolean onPermission(WebKitWebView*, WebKitPermissionRequest* request, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    uintptr_t kind = WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)     ? GOGI_PERMISSION_GEOLOCATION
                     : WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) ? GOGI_PERMISSION_NOTIFICATION
                     : WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)   ? GOGI_PERMISSION_MEDIA
                                                                           : GOGI_PERMISSION_OTHER;
    askPermission(window, kind, request, "", "");
    return TRUE;
}

bool knownWindow(GOGI_DavedWindow* window);

// A field message: id, x, y, width, height, password, multiline, maximum length, font size, value.
void imeEvent(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, const std::vector<std::string>& fields) {
    GOGI_Daved* engine = window->engine;
    auto number = [&](size_t index) { return index < fields.size() ? std::atol(fields[index].c_str()) : 0L; };
    long pageField = number(0);
    if (pageField <= 0) return;
    uintptr_t id = 0;
    for (const auto& field : engine->fields)
        if (field.second.first == window && field.second.second == pageField) id = field.first;
    if (event == GOGI_DAVED_EVT_IME_CREATE && !id) {
        // A page's script may post any number of fields: beyond a few the oldest ends first.
        std::vector<uintptr_t> mine;
        for (const auto& field : engine->fields)
            if (field.second.first == window) mine.push_back(field.first);
        for (size_t i = 0; i + kMaxFieldsPerWindow <= mine.size(); ++i) {
            GOGI_EventData ended;
            std::memset(&ended, 0, sizeof ended);
            gogi_event_record<GOGI_IMEData>(&ended)->id = mine[i];
            gogi_event_record<GOGI_IMEData>(&ended)->text = "";
            engine->fields.erase(mine[i]);
            notify(window, GOGI_DAVED_EVT_IME_CANCEL, &ended);
        }
        if (!knownWindow(window)) return;  // the receiver closed it meanwhile
        id = engine->nextField++;
        engine->fields[id] = {window, pageField};
    }
    if (!id) return;
    std::string text = fields.size() > 9 ? fields[9] : "";
    GOGI_EventData data;
    std::memset(&data, 0, sizeof data);
    GOGI_IMEData* record = gogi_event_record<GOGI_IMEData>(&data);
    record->id = id;
    record->text = text.c_str();
    // The field in screen pixels: the page's CSS pixels scaled by its zoom, from the window's corner.
    double zoom = window->view ? webkit_web_view_get_zoom_level(window->view) : 1.0;
    record->rect = GOGI_Rect{window->x + int(number(1) * zoom), window->y + int(number(2) * zoom), int(number(3) * zoom),
                             int(number(4) * zoom)};
    record->password = int(number(5));
    record->multiline = int(number(6));
    record->maxLength = fields.size() > 7 ? int(number(7)) : -1;
    record->fontHeight = int(number(8));
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: input field %lu event %d\n", window->id, (unsigned long)id, event));
    notify(window, event, &data);
    if (event == GOGI_DAVED_EVT_IME_CANCEL) engine->fields.erase(id);
}

// A message of the page script: scroll state, the link hovered, text fields, protocol handlers.
// Its lines: the kind, then the fields, each URI-encoded (a page's own script may send anything).
void onPageMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    if (!jsc_value_is_string(value)) return;
    char* message = jsc_value_to_string(value);
    std::vector<std::string> lines;
    char** parts = g_strsplit(message ? message : "", "\n", 12);
    for (char** part = parts; part && *part; ++part) {
        char* plain = g_uri_unescape_string(*part, nullptr);
        lines.push_back(plain ? plain : "");
        g_free(plain);
    }
    g_strfreev(parts);
    g_free(message);
    if (lines.empty()) return;
    const std::string kind = lines.front();
    std::vector<std::string> fields(lines.begin() + 1, lines.end());
    if (kind == "scroll" && !fields.empty()) {
        int x = 0, y = 0, w = 0, h = 0;
        if (std::sscanf(fields[0].c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4) {
            window->scrollX = x;
            window->scrollY = y;
            window->documentWidth = w;
            window->documentHeight = h;
        }
    } else if (kind == "hover" && !fields.empty()) {
        notifyText(window, GOGI_DAVED_EVT_HOVER, fields[0].empty() ? nullptr : fields[0].c_str());
    } else if (kind == "imeCreate") {
        imeEvent(window, GOGI_DAVED_EVT_IME_CREATE, fields);
    } else if (kind == "imeUpdate") {
        imeEvent(window, GOGI_DAVED_EVT_IME_UPDATE, fields);
    } else if (kind == "imeCancel") {
        imeEvent(window, GOGI_DAVED_EVT_IME_CANCEL, fields);
    } else if (kind == "webHandler" && fields.size() >= 2) {
        askPermission(window, GOGI_PERMISSION_WEB_HANDLER, nullptr, fields[0].c_str(), fields[1].c_str());
    }
}

// Runs the main context until done() holds or kAnswerWait has passed, sleeping in its poll while
// nothing is ready (WebKit answers through the same context, so it has to run; a loop that did not
// sleep took the processor from the web process that was to answer). What the context dispatches
// meanwhile may call the engine again: a caller reads only its call-back's shared state afterwards.
bool waitForAnswer(const std::function<bool()>& done) {
    GMainContext* context = g_main_context_default();
    gint64 end = g_get_monotonic_time() + kAnswerWait;
    // Wakes the poll at the end, should nothing else.
    GSource* deadline = g_timeout_source_new(guint(kAnswerWait / 1000));
    g_source_set_callback(deadline, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr, nullptr);
    g_source_attach(deadline, context);
    while (!done() && g_get_monotonic_time() < end) g_main_context_iteration(context, TRUE);
    g_source_destroy(deadline);
    g_source_unref(deadline);
    return done();
}

// Runs a script in a window's page and waits for its number.
bool pageNumber(GOGI_DavedWindow* window, const std::string& script, int& answer) {
    if (!window->view) return false;
    // A page that kept the last question unanswered holds this one behind it: the engine's
    // thread, which every window and the receiver's commands share, waits once per busy page,
    // not once per key.
    if (window->scriptAnswered && !*window->scriptAnswered) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("window %d: its page has not answered the last script: not asked\n", window->id));
        return false;
    }
    window->scriptAnswered.reset();
    struct Wait {
        bool done = false;
        bool ok = false;
        int value = 0;
    };
    auto* wait = new Wait;
    auto* keep = new std::shared_ptr<Wait>(wait);
    std::shared_ptr<Wait> mine = *keep;
    webkit_web_view_run_javascript(
        window->view, script.c_str(), nullptr,
        [](GObject* source, GAsyncResult* res, gpointer data) {
            auto* held = static_cast<std::shared_ptr<Wait>*>(data);
            WebKitJavascriptResult* result = webkit_web_view_run_javascript_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
            if (result) {
                JSCValue* value = webkit_javascript_result_get_js_value(result);
                if (jsc_value_is_number(value)) {
                    (*held)->value = jsc_value_to_int32(value);
                    (*held)->ok = true;
                }
                webkit_javascript_result_unref(result);
            }
            (*held)->done = true;
            delete held;
        },
        keep);
    bool done = waitForAnswer([&] { return mine->done; });
    answer = mine->value;
    if (!done) window->scriptAnswered = std::shared_ptr<const bool>(mine, &mine->done);
    return done && mine->ok;
}

void recordVisit(GOGI_DavedWindow* window) {
    if (!window->history || window->uri.empty() || window->loadStatus != GOGI_LOAD_OK) return;
    auto& history = window->engine->history;
    long popularity = 0;
    for (auto it = history.begin(); it != history.end(); ++it)
        if (it->url == window->uri) {
            popularity = it->popularity;
            history.erase(it);
            break;
        }
    history.insert(history.begin(), GOGI_Daved::Visit{window->uri, window->title, long(time(nullptr)), popularity + 1});
    if (history.size() > 1000) history.resize(1000);
}

void onProgress(WebKitWebView* view, GParamSpec*, gpointer data) {
    GOGI_DavedWindow* window = static_cast<GOGI_DavedWindow*>(data);
    GOGI_EventData event;
    std::memset(&event, 0, sizeof event);
    GOGI_ProgressData* record = gogi_event_record<GOGI_ProgressData>(&event);
    std::string uri = window->uri;
    record->url = uri.c_str();
    record->percent = int32_t(webkit_web_view_get_estimated_load_progress(view) * 100 + 0.5);
    record->received = uint64_t(record->percent);
    record->expected = 100;
    notify(window, GOGI_DAVED_EVT_LOADING_PROGRESS, &event);
}

void applyBackground(GOGI_DavedWindow* window) {
    if (!window->view) return;
    WebKitColor colour;
    colour.red = window->background[1] / 255.0;
    colour.green = window->background[2] / 255.0;
    colour.blue = window->background[3] / 255.0;
    colour.alpha = window->transparent ? window->background[0] / 255.0 : 1.0;
    webkit_web_view_set_background_color(window->view, &colour);
}

void ensureContext(GOGI_Daved* engine);

void realize(GOGI_DavedWindow* window) {
    if (window->view || !g_started.load() || window->width <= 0 || window->height <= 0) return;
    ensureContext(window->engine);
    static const wpe_view_backend_exportable_fdo_client client = {nullptr, nullptr, exportShmBuffer, nullptr, nullptr};
    ExportTarget* target = new ExportTarget;
    target->window = window;
    target->exportable = wpe_view_backend_exportable_fdo_create(&client, target, window->width, window->height);
    window->exportTarget = target;
    window->exportable = target->exportable;
    wpe_view_backend* backend = wpe_view_backend_exportable_fdo_get_view_backend(window->exportable);
    WebKitWebViewBackend* viewBackend = webkit_web_view_backend_new(
        backend,
        [](gpointer data) {
            ExportTarget* done = static_cast<ExportTarget*>(data);
            wpe_view_backend_exportable_fdo_destroy(done->exportable);
            delete done;
        },
        target);
    window->content = webkit_user_content_manager_new();
    WebKitUserScript* script = webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    g_signal_connect(window->content, "script-message-received::quoltConsole", G_CALLBACK(onConsole), window);
    webkit_user_content_manager_register_script_message_handler(window->content, "quoltConsole");
    g_signal_connect(window->content, "script-message-received::quoltPage", G_CALLBACK(onPageMessage), window);
    webkit_user_content_manager_register_script_message_handler(window->content, "quoltPage");
    webkit_user_content_manager_add_script(window->content, script);
    webkit_user_script_unref(script);
    for (const std::string& source : window->engine->pageScripts) {
        WebKitUserScript* extra = webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                         WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(window->content, extra);
        webkit_user_script_unref(extra);
    }
    window->view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "backend", viewBackend, "web-context",
                                                window->engine->context, "user-content-manager", window->content,
                                                "settings", window->engine->settings, nullptr));
    wpe_view_backend_add_activity_state(backend, wpe_view_activity_state_visible | wpe_view_activity_state_in_window |
                                                     wpe_view_activity_state_focused);
    notePage(window);
    g_signal_connect(window->view, "load-changed", G_CALLBACK(onLoadChanged), window);
    g_signal_connect(window->view, "load-failed", G_CALLBACK(onLoadFailed), window);
    g_signal_connect(window->view, "load-failed-with-tls-errors", G_CALLBACK(onTlsError), window);
    g_signal_connect(window->view, "notify::uri", G_CALLBACK(onUriChanged), window);
    g_signal_connect(window->view, "notify::title", G_CALLBACK(onTitleChanged), window);
    g_signal_connect(window->view, "decide-policy", G_CALLBACK(onDecidePolicy), window);
    g_signal_connect(window->view, "authenticate", G_CALLBACK(onAuthenticate), window);
    g_signal_connect(window->view, "script-dialog", G_CALLBACK(onScriptDialog), window);
    g_signal_connect(window->view, "permission-request", G_CALLBACK(onPermission), window);
    g_signal_connect(window->view, "notify::estimated-load-progress", G_CALLBACK(onProgress), window);
    applyBackground(window);
    if (!window->pendingUrl.empty()) {
        webkit_web_view_load_uri(window->view, window->pendingUrl.c_str());
        window->pendingUrl.clear();
    }
}

void unrealize(GOGI_DavedWindow* window) {
    endQuestions(window);
    for (auto it = window->engine->fields.begin(); it != window->engine->fields.end();)
        it = it->second.first == window ? window->engine->fields.erase(it) : std::next(it);
    if (window->view) {
        g_signal_handlers_disconnect_by_data(window->view, window);
        // The view's later frames, if WebKit still holds it, find no window.
        window->exportTarget->window = nullptr;
        webkit_web_view_try_close(window->view);
        g_object_unref(window->view);  // the backend, its exportable and target go with the view
        window->view = nullptr;
        window->exportable = nullptr;
        window->exportTarget = nullptr;
    }
    if (window->content) {
        g_signal_handlers_disconnect_by_data(window->content, window);
        g_object_unref(window->content);
        window->content = nullptr;
    }
}

// Requests of the protocols the receiver handles itself: to its handler, refused without one.
void onScheme(WebKitURISchemeRequest* request, gpointer) {
    GOGI_Daved* engine = g_engine;
    const char* scheme = webkit_uri_scheme_request_get_scheme(request);
    if (engine && scheme) {
        auto handler = engine->protocolHandlers.find(scheme);
        if (handler != engine->protocolHandlers.end() && handler->second.first) {
            g_object_ref(request);
            handler->second.first(reinterpret_cast<GOGI_ProtocolRequest*>(request),
                                  webkit_uri_scheme_request_get_uri(request), handler->second.second);
            return;
        }
    }
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s is not available",
                                webkit_uri_scheme_request_get_uri(request));
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

// A protocol the receiver serves: its pages may load their own resources and scripts by it.
void registerScheme(GOGI_Daved* engine, const char* scheme) {
    webkit_web_context_register_uri_scheme(engine->context, scheme, onScheme, nullptr, nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(engine->context);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme);
}

// A fontconfig set-up naming the registered font files' folders beside the system's.
// The receiver's start-up names the file in the environment before any thread runs (changing
// the environment later races with other threads starting programs); a program without that
// start-up gets it named here. A set-up of someone else's is left alone.
void setUpFonts() {
    if (g_fonts.empty()) return;
    const char* home = getenv("DAVED_HOME");
    std::string folder = home && *home ? home : g_get_tmp_dir();
    std::string path = folder + "/fonts.conf";
    const char* named = getenv("FONTCONFIG_FILE");
    if (named && path != named) return;
    g_mkdir_with_parents(folder.c_str(), 0700);
    FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return;
    std::fprintf(f, "<?xml version=\"1.0\"?>\n<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n");
    std::vector<std::string> folders;
    for (const std::string& font : g_fonts) {
        std::string dir = font.substr(0, font.find_last_of('/'));
        if (std::find(folders.begin(), folders.end(), dir) == folders.end()) folders.push_back(dir);
    }
    for (const std::string& dir : folders) {
        char* escaped = g_markup_escape_text(dir.c_str(), -1);
        std::fprintf(f, "  <dir>%s</dir>\n", escaped);
        g_free(escaped);
    }
    std::fprintf(f, "</fontconfig>\n");
    std::fclose(f);
    if (!named) setenv("FONTCONFIG_FILE", path.c_str(), 0);
}

void closeBridgeConnection(GOGI_Daved* engine, BridgeConnection* connection) {
    auto& pending = engine->pendingBridgeRequests;
    pending.erase(std::remove_if(pending.begin(), pending.end(), [&](const GOGI_Daved::PendingBridgeRequest& r) { return r.connection == connection; }),
                  pending.end());
    if (connection->watch) g_source_remove(connection->watch);
    close(connection->fd);
    engine->bridgeConnections.erase(std::find(engine->bridgeConnections.begin(), engine->bridgeConnections.end(), connection));
    delete connection;
}

// The window whose view shows the page, or whose view showed it before a navigation took the
// view into another web process (the page left calls as it goes); null when none.
GOGI_DavedWindow* windowOfPage(GOGI_Daved* engine, guint64 page) {
    for (GOGI_DavedWindow* window : engine->windows)
        if (window->view && webkit_web_view_get_page_id(window->view) == page) return window;
    for (GOGI_DavedWindow* window : engine->windows)
        if (std::find(window->pages.begin(), window->pages.end(), page) != window->pages.end()) return window;
    return nullptr;
}

bool anyWindowLoading(GOGI_Daved* engine) {
    return std::any_of(engine->windows.begin(), engine->windows.end(), [](GOGI_DavedWindow* w) { return w->loading; });
}

// The answer line to one request line ("" for a line that is no request, and, when waitForPage
// is given, for a call of a page no window has yet that is a plug-in call or comes while a
// window's load has not committed: *waitForPage is then true).
std::string answerBridgeRequest(GOGI_Daved* engine, const std::string& line, bool* waitForPage = nullptr) {
    std::vector<std::string> words = pagebridge::words(line);
    if (words.size() != 4 || words[0].empty() || words[0].find_first_not_of("0123456789") != std::string::npos) return "";
    std::string name = pagebridge::text(words[2]);
    // A new page asks for the whole state: pairs of escaped words.
    if (name == pagebridge::kStateMessage) {
        std::string all;
        for (const auto& state : engine->pageState) all += pagebridge::word(state.first) + " " + pagebridge::word(state.second) + " ";
        return words[0] + " 1 " + pagebridge::word(all) + "\n";
    }
    GOGI_DavedWindow* window = windowOfPage(engine, g_ascii_strtoull(words[1].c_str(), nullptr, 10));
    if (!window && waitForPage && (davedplugins::isPluginCall(name.c_str()) || anyWindowLoading(engine))) {
        *waitForPage = true;
        return "";
    }
    std::vector<char> answer(pagebridge::kMaxLine / 4, '\0');
    GOGI_PageCallHandler handler = engine->pageCall;
    if (davedplugins::isPluginCall(name.c_str()))
        handler = davedplugins::answer;
    else
        for (const auto& prefixed : engine->prefixedCalls)
            if (name.compare(0, prefixed.first.size(), prefixed.first) == 0) handler = prefixed.second;
    int taken = handler ? handler(window, name.c_str(), pagebridge::text(words[3]).c_str(), answer.data(), int(answer.size())) : -1;
    if (taken != 0) return words[0] + " 0\n";
    answer.back() = '\0';
    return words[0] + " 1 " + pagebridge::word(answer.data()) + "\n";
}

unsigned pageCallWaitMs();

void sendBridgeAnswer(BridgeConnection* connection, const std::string& answer) {
    for (size_t sent = 0; sent < answer.size();) {
        ssize_t w = send(connection->fd, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        sent += size_t(w);
    }
}

// The waiting plug-in calls: those whose page a window now has are answered, those whose page
// stopped waiting are refused.
gboolean retryPendingBridgeRequests(gpointer data) {
    GOGI_Daved* engine = static_cast<GOGI_Daved*>(data);
    std::vector<GOGI_Daved::PendingBridgeRequest> waiting;
    waiting.swap(engine->pendingBridgeRequests);
    const gint64 now = g_get_monotonic_time();
    for (GOGI_Daved::PendingBridgeRequest& request : waiting) {
        // A plug-in call answered before this one may have run the main loop (clearing the
        // browser's data does), where this request's connection can have closed and gone.
        const auto& open = engine->bridgeConnections;
        if (std::find(open.begin(), open.end(), request.connection) == open.end()) continue;
        bool wait = false;
        std::string answer = answerBridgeRequest(engine, request.line, now < request.until ? &wait : nullptr);
        if (wait)
            engine->pendingBridgeRequests.push_back(request);
        else if (!answer.empty())
            sendBridgeAnswer(request.connection, answer);
    }
    if (!engine->pendingBridgeRequests.empty()) return G_SOURCE_CONTINUE;
    engine->pendingBridgeWatch = 0;
    return G_SOURCE_REMOVE;
}

gboolean onBridgeInput(gint fd, GIOCondition, gpointer data) {
    GOGI_Daved* engine = static_cast<GOGI_Daved*>(data);
    BridgeConnection* connection = nullptr;
    for (BridgeConnection* c : engine->bridgeConnections)
        if (c->fd == fd) connection = c;
    if (!connection) return G_SOURCE_REMOVE;
    char buffer[4096];
    ssize_t n = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return G_SOURCE_CONTINUE;
    if (n <= 0 || connection->received.size() + size_t(n) > pagebridge::kMaxLine) {
        connection->watch = 0;  // removed by the return
        closeBridgeConnection(engine, connection);
        return G_SOURCE_REMOVE;
    }
    connection->received.append(buffer, size_t(n));
    size_t end;
    while ((end = connection->received.find('\n')) != std::string::npos) {
        bool wait = false;
        std::string line = connection->received.substr(0, end);
        std::string answer = answerBridgeRequest(engine, line, &wait);
        connection->received.erase(0, end + 1);
        if (wait) {
            engine->pendingBridgeRequests.push_back({connection, line, g_get_monotonic_time() + gint64(pageCallWaitMs()) * 1000});
            if (!engine->pendingBridgeWatch) engine->pendingBridgeWatch = g_timeout_add(5, retryPendingBridgeRequests, engine);
            continue;
        }
        if (!answer.empty()) sendBridgeAnswer(connection, answer);
    }
    return G_SOURCE_CONTINUE;
}

gboolean onBridgeConnection(gint listener, GIOCondition, gpointer data) {
    GOGI_Daved* engine = static_cast<GOGI_Daved*>(data);
    int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return G_SOURCE_CONTINUE;
    ucred peer = {};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid()) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("page bridge: a connection of user %u refused\n", unsigned(peer.uid)));
        close(fd);
        return G_SOURCE_CONTINUE;
    }
    BridgeConnection* connection = new BridgeConnection;
    connection->fd = fd;
    connection->watch = g_unix_fd_add(fd, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), onBridgeInput, engine);
    engine->bridgeConnections.push_back(connection);
    return G_SOURCE_CONTINUE;
}

// How long a page waits for the answer to a bridge call: pagebridge::kPageCallWaitMs, unless
// QUOLT_PAGE_CALL_WAIT_MS names another wait (1 to 600000 ms) for a PC run; the end-to-end tests'
// launcher gives a long one, so that a loaded machine's late answer is not taken for none.
unsigned pageCallWaitMs() {
    const char* text = getenv("QUOLT_PAGE_CALL_WAIT_MS");
    if (text == nullptr || *text == '\0') return unsigned(pagebridge::kPageCallWaitMs);
    char* end = nullptr;
    unsigned long ms = std::strtoul(text, &end, 10);
    if (*end != '\0' || ms == 0 || ms > 600000) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("QUOLT_PAGE_CALL_WAIT_MS must be 1 to 600000 ms: %s; pages wait %d ms\n", text,
                                                       pagebridge::kPageCallWaitMs));
        return unsigned(pagebridge::kPageCallWaitMs);
    }
    return unsigned(ms);
}

// The page bridge's socket in a fresh folder only the receiver's user may enter; false (calls
// unavailable, a trace says why) when it cannot be made.
bool startBridge(GOGI_Daved* engine, const std::string& home) {
    std::string folder = home + "/pagebridge-XXXXXX";
    if (g_mkdir_with_parents(home.c_str(), 0700) != 0 || !g_mkdtemp_full(&folder[0], 0700)) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("page bridge: no folder under %s\n", home.c_str()));
        return false;
    }
    engine->bridgeFolder = folder;
    std::string path = folder + "/socket";
    sockaddr_un address = {};
    int fd = -1;
    if (path.size() < sizeof address.sun_path) fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    address.sun_family = AF_UNIX;
    if (fd >= 0) std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || chmod(path.c_str(), 0600) != 0 ||
        listen(fd, 8) != 0) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("page bridge: no socket %s\n", path.c_str()));
        if (fd >= 0) close(fd);
        return false;
    }
    engine->bridgePath = path;
    engine->bridgeListener = fd;
    engine->bridgeWatch = g_unix_fd_add(fd, G_IO_IN, onBridgeConnection, engine);
    return true;
}

void stopBridge(GOGI_Daved* engine) {
    while (!engine->bridgeConnections.empty()) closeBridgeConnection(engine, engine->bridgeConnections.back());
    if (engine->bridgeWatch) g_source_remove(engine->bridgeWatch);
    engine->bridgeWatch = 0;
    if (engine->pendingBridgeWatch) g_source_remove(engine->pendingBridgeWatch);
    engine->pendingBridgeWatch = 0;
    if (engine->bridgeListener >= 0) close(engine->bridgeListener);
    engine->bridgeListener = -1;
    if (!engine->bridgePath.empty()) unlink(engine->bridgePath.c_str());
    if (!engine->bridgeFolder.empty()) rmdir(engine->bridgeFolder.c_str());
    engine->bridgePath.clear();
    engine->bridgeFolder.clear();
}

void ensureContext(GOGI_Daved* engine) {
    if (engine->context) return;
    if (!g_wpeReady) {
        if (!getenv("NO_AT_BRIDGE")) setenv("NO_AT_BRIDGE", "1", 0);  // no accessibility bus on a receiver
        setUpFonts();
        wpe_loader_init("libWPEBackend-fdo-1.0.so.1");
        wpe_fdo_initialize_shm();
        g_main_context_acquire(g_main_context_default());
        g_wpeReady = true;
    }
    const char* home = getenv("DAVED_HOME");
    WebKitWebsiteDataManager* data = nullptr;
    if (home && *home) {
        std::string base = std::string(home) + "/webkit";
        data = webkit_website_data_manager_new("base-data-directory", (base + "/data").c_str(), "base-cache-directory",
                                               (base + "/cache").c_str(), nullptr);
    } else {
        data = webkit_website_data_manager_new_ephemeral();
    }
    webkit_website_data_manager_set_tls_errors_policy(data, WEBKIT_TLS_ERRORS_POLICY_FAIL);
    engine->context = webkit_web_context_new_with_website_data_manager(data);
    g_object_unref(data);
    // The page bridge: the web process's extension, told where the socket is.
    if (startBridge(engine, home && *home ? std::string(home) : std::string(g_get_tmp_dir()))) {
        webkit_web_context_set_web_extensions_directory(engine->context, QUOLT_PAGE_BRIDGE_DIR);
        webkit_web_context_set_web_extensions_initialization_user_data(
            engine->context, g_variant_new("(su)", engine->bridgePath.c_str(), guint32(pageCallWaitMs())));
    }
    webkit_web_context_set_cache_model(engine->context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
    for (const auto& protocol : engine->protocols) registerScheme(engine, protocol.first.c_str());
    for (const auto& trusted : engine->trustedServers)
        webkit_web_context_allow_tls_certificate_for_host(engine->context, trusted.first, trusted.second.c_str());
    engine->settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(engine->settings, FALSE);
    webkit_settings_set_enable_write_console_messages_to_stdout(engine->settings, FALSE);
    webkit_settings_set_enable_webgl(engine->settings, FALSE);
    webkit_settings_set_enable_page_cache(engine->settings, FALSE);
    // A page's <video> and <audio> play through the receiver's media player (the media back ends
    // of OipfObjects.cpp), never through WebKit's own: with media off they are plain elements.
    webkit_settings_set_enable_media(engine->settings, FALSE);
    webkit_settings_set_enable_mediasource(engine->settings, FALSE);
    webkit_settings_set_enable_encrypted_media(engine->settings, FALSE);
    applySettings(engine);
    trace_output(&s_tracer, 3, 1, 0, trace_string("WebKit %u.%u.%u started\n", webkit_get_major_version(),
                                                   webkit_get_minor_version(), webkit_get_micro_version()));
}

GOGI_DavedWindow* focusedWindow() {
    if (!g_engine) return nullptr;
    for (auto it = g_engine->windows.rbegin(); it != g_engine->windows.rend(); ++it)
        if ((*it)->focused) return *it;
    return nullptr;
}

bool knownWindow(GOGI_DavedWindow* window) {
    return window && g_engine &&
           std::find(g_engine->windows.begin(), g_engine->windows.end(), window) != g_engine->windows.end();
}

// The keysym WebKit gets for an engine key; kQueuedKeySym for keys whose code the page script
// gives; 0 for none.
uint32_t keySymOf(GOGI_KEY_SYM key) {
    if (key >= GOGI_KEY_0 && key <= GOGI_KEY_9) return WPE_KEY_0 + (key - GOGI_KEY_0);
    switch (key) {
        case GOGI_KEY_RED: return WPE_KEY_Red;
        case GOGI_KEY_GREEN: return WPE_KEY_Green;
        case GOGI_KEY_YELLOW:
        case 405: return WPE_KEY_Yellow;
        case GOGI_KEY_BLUE: return WPE_KEY_Blue;
        case GOGI_KEY_SUBTITLE: return WPE_KEY_Subtitle;
        case GOGI_KEY_UP: return WPE_KEY_Up;
        case GOGI_KEY_DOWN: return WPE_KEY_Down;
        case GOGI_KEY_LEFT: return WPE_KEY_Left;
        case GOGI_KEY_RIGHT: return WPE_KEY_Right;
        case GOGI_KEY_ENTER: return WPE_KEY_Return;
        case GOGI_KEY_ESCAPE: return WPE_KEY_Escape;
        case GOGI_KEY_BACKSPACE: return WPE_KEY_BackSpace;
        case GOGI_KEY_BACK: return WPE_KEY_Back;
        case GOGI_KEY_PLAY: return WPE_KEY_AudioPlay;
        case GOGI_KEY_STOP: return WPE_KEY_AudioStop;
        case GOGI_KEY_FAST_FWD: return WPE_KEY_AudioForward;
        case GOGI_KEY_REWIND: return WPE_KEY_AudioRewind;
        case GOGI_KEY_NONE: return 0;
        default: break;
    }
    if (key >= 32 && key <= 126) return uint32_t(key);  // printable characters of a keyboard
    return key > 0 ? kQueuedKeySym : 0;
}

}  // namespace

extern "C" {

int gogi_key_page_code(GOGI_KEY_SYM key) {
    switch (key) {
        case GOGI_KEY_YELLOW: return 405;
        case GOGI_KEY_FAST_FWD: return 417;
        case GOGI_KEY_UP: return 38;
        case GOGI_KEY_DOWN: return 40;
        case GOGI_KEY_LEFT: return 37;
        case GOGI_KEY_RIGHT: return 39;
        case GOGI_KEY_ENTER: return 13;
        case GOGI_KEY_BACKSPACE: return 8;
        default: return key;
    }
}

int gogi_init(void* datum) {
    onEngineThread("gogi_init");
    std::lock_guard<std::mutex> hold(g_lock);
    g_gogiDatum = datum;
    return 0;
}

int gogi_shutdown() {
    onEngineThread("gogi_shutdown");
    std::lock_guard<std::mutex> hold(g_lock);
    delete g_screen;
    g_screen = nullptr;
    g_fonts.clear();
    g_gogiDatum = nullptr;
    return 0;
}

int gogi_add_font(const char* path) {
    onEngineThread("gogi_add_font");
    if (!path || !*path) return -1;
    std::lock_guard<std::mutex> hold(g_lock);
    g_fonts.push_back(path);
    return 0;
}

int gogi_new_screen(int width, int height, int stride, int, void* buffer, void* datum, GOGI_Screen** screen) {
    onEngineThread("gogi_new_screen");
    if (width <= 0 || height <= 0 || stride < width * 4 || stride % 4 != 0 || !buffer || !screen) return -1;
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_screen) return -1;  // one screen
    g_screen = new GOGI_Screen;
    g_screen->width = width;
    g_screen->height = height;
    g_screen->stride = stride;
    g_screen->buffer = static_cast<uint32_t*>(buffer);
    g_screen->datum = datum;
    *screen = g_screen;
    return 0;
}

int gogi_set_flush_callback(GOGI_FlushCallback callback, GOGI_Screen* screen) {
    onEngineThread("gogi_set_flush_callback");
    if (!screen || screen != g_screen) return -1;
    screen->flush = callback;
    return 0;
}

int gogi_update_screen(GOGI_Screen* screen) {
    onEngineThread("gogi_update_screen");
    if (!screen || screen != g_screen) return -1;
    const int w = screen->width, h = screen->height, pitch = screen->stride / 4;
    std::vector<uint32_t>& out = screen->composed;
    out.assign(size_t(w) * h, 0);
    // Source-over of the visible windows, bottom first, in premultiplied pixels.
    if (g_engine) {
        for (GOGI_DavedWindow* window : g_engine->windows) {
            if (!window->visible || window->frame.empty()) continue;
            int x0 = std::max(0, window->x), y0 = std::max(0, window->y);
            int x1 = std::min(w, window->x + window->frameWidth), y1 = std::min(h, window->y + window->frameHeight);
            for (int y = y0; y < y1; ++y) {
                const uint32_t* src = &window->frame[size_t(y - window->y) * window->frameWidth + (x0 - window->x)];
                uint32_t* dst = &out[size_t(y) * w + x0];
                for (int x = x0; x < x1; ++x, ++src, ++dst) {
                    uint32_t s = *src, a = s >> 24;
                    if (a == 255 || *dst == 0) {
                        *dst = s;
                    } else if (a) {
                        uint32_t d = *dst, keep = 255 - a, r = 0;
                        for (int shift = 0; shift < 32; shift += 8) {
                            uint32_t c = ((s >> shift) & 255) + (((d >> shift) & 255) * keep + 127) / 255;
                            r |= std::min(c, 255u) << shift;
                        }
                        *dst = r;
                    }
                }
            }
        }
    }
    // The plane holds straight alpha.
    for (uint32_t& p : out) {
        uint32_t a = p >> 24;
        if (a == 0) {
            p = 0;
        } else if (a != 255) {
            uint32_t r = ((p >> 16) & 255) * 255 / a, g = ((p >> 8) & 255) * 255 / a, b = (p & 255) * 255 / a;
            p = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
    // The changed rectangles: runs of changed rows, each as wide as its changes.
    std::vector<GOGI_Rect> rects;
    int runStart = -1, runLeft = w, runRight = -1;
    auto endRun = [&](int y) {
        if (runStart >= 0) rects.push_back(GOGI_Rect{runLeft, runStart, runRight - runLeft + 1, y - runStart});
        runStart = -1;
        runLeft = w;
        runRight = -1;
    };
    for (int y = 0; y < h; ++y) {
        const uint32_t* a = &out[size_t(y) * w];
        uint32_t* b = screen->buffer + size_t(y) * pitch;
        if (std::memcmp(a, b, size_t(w) * 4) == 0) {
            endRun(y);
            continue;
        }
        int left = 0, right = w - 1;
        while (a[left] == b[left]) ++left;
        while (a[right] == b[right]) --right;
        std::memcpy(b + left, a + left, size_t(right - left + 1) * 4);
        if (runStart < 0) runStart = y;
        runLeft = std::min(runLeft, left);
        runRight = std::max(runRight, right);
    }
    endRun(h);
    // Few rectangles: neighbouring runs merge when there are many.
    while (rects.size() > 16) {
        std::vector<GOGI_Rect> merged;
        for (size_t i = 0; i < rects.size(); i += 2) {
            if (i + 1 == rects.size()) {
                merged.push_back(rects[i]);
                break;
            }
            const GOGI_Rect& a = rects[i];
            const GOGI_Rect& b = rects[i + 1];
            int left = std::min(a.x, b.x), right = std::max(a.x + a.width, b.x + b.width);
            merged.push_back(GOGI_Rect{left, a.y, right - left, b.y + b.height - a.y});
        }
        rects.swap(merged);
    }
    if (!rects.empty() && screen->flush) screen->flush(rects.data(), int(rects.size()), screen);
    // Only now may the pages draw again: they draw as often as the screen is pushed.
    if (g_engine) {
        for (GOGI_DavedWindow* window : g_engine->windows) {
            if (window->frameCompletePending && window->exportable) {
                window->frameCompletePending = false;
                wpe_view_backend_exportable_fdo_dispatch_frame_complete(window->exportable);
            }
        }
    }
    return 0;
}

int op_window_key_event(GOGI_DavedWindow* window, int action, GOGI_KEY_SYM key, int modifier) {
    onEngineThread("op_window_key_event");
    if (!knownWindow(window) || !window->view || (action != 0 && action != 1)) return -1;
    uint32_t sym = keySymOf(key);
    if (!sym) return -1;
    if (sym == kQueuedKeySym && action == 0) {
        std::string push = "window.__quoltKeys && window.__quoltKeys.push(" + std::to_string(gogi_key_page_code(key)) + ")";
        webkit_web_view_run_javascript(window->view, push.c_str(), nullptr, nullptr, nullptr);
    }
    wpe_input_keyboard_event event;
    std::memset(&event, 0, sizeof event);
    event.time = uint32_t(g_get_monotonic_time() / 1000);
    event.key_code = sym;
    event.hardware_key_code = 0;
    event.pressed = action == 0;
    event.modifiers = modifier == 2 ? wpe_input_keyboard_modifier_shift : 0;
    wpe_view_backend_dispatch_keyboard_event(wpe_view_backend_exportable_fdo_get_view_backend(window->exportable),
                                             &event);
    return 0;
}

int gogi_keyboard_evt(int action, GOGI_KEY_SYM key, int modifier) {
    onEngineThread("gogi_keyboard_evt");
    GOGI_DavedWindow* window = focusedWindow();
    if (!window) return -1;
    if (g_engine->keyFilter && g_engine->keyFilter(window, key) == 0) return -1;
    return op_window_key_event(window, action, key, modifier);
}

int gogi_mouse_evt(GOGI_MOUSE_EVENT event, int x, int y, GOGI_MOUSE_BUTTON button, int pressed, int,
                   GOGI_Screen* screen) {
    onEngineThread("gogi_mouse_evt");
    if (!screen || screen != g_screen) return -1;
    // The topmost shown window under the pointer takes it; none there: the focused one.
    GOGI_DavedWindow* window = nullptr;
    if (g_engine)
        for (auto it = g_engine->windows.rbegin(); it != g_engine->windows.rend() && !window; ++it)
            if ((*it)->visible && (*it)->view && x >= (*it)->x && y >= (*it)->y && x < (*it)->x + (*it)->width &&
                y < (*it)->y + (*it)->height)
                window = *it;
    if (!window) window = focusedWindow();
    if (!window || !window->view) return -1;
    wpe_input_pointer_event pointer;
    std::memset(&pointer, 0, sizeof pointer);
    pointer.type = event == GOGI_MOUSE_MOVE ? wpe_input_pointer_event_type_motion : wpe_input_pointer_event_type_button;
    pointer.time = uint32_t(g_get_monotonic_time() / 1000);
    pointer.x = x - window->x;
    pointer.y = y - window->y;
    pointer.button = button == GOGI_MOUSE_BUTTON_NONE ? 0 : uint32_t(button);
    pointer.state = pressed && event == GOGI_MOUSE_DOWN ? 1 : 0;
    wpe_view_backend_dispatch_pointer_event(wpe_view_backend_exportable_fdo_get_view_backend(window->exportable),
                                            &pointer);
    return 0;
}

int op_create_daved(GOGI_Daved** engine, GOGI_NotificationCallback callback, const char* const* fonts, void* datum) {
    onEngineThread("op_create_daved");
    if (!engine || !callback) return -1;
    waitWhileHeld();
    std::lock_guard<std::mutex> hold(g_lock);
    if (g_engine) return -1;  // one engine per process
    g_engine = new GOGI_Daved;
    g_engine->callback = callback;
    g_engine->datum = datum;
    for (int i = 0; fonts && fonts[i] && i < 16; ++i) g_engine->families.push_back(fonts[i]);
    *engine = g_engine;
    davedplugins::load(g_engine);
    return 0;
}

int op_terminate_daved(GOGI_Daved* engine) {
    onEngineThread("op_terminate_daved");
    if (!engine || engine != g_engine) return -1;
    davedplugins::unload();
    for (GOGI_DavedWindow* window : engine->windows) {
        unrealize(window);
        delete window;
    }
    engine->windows.clear();
    while (!engine->pendingRequests.empty()) {
        WebKitAuthenticationRequest* request = takeClientCertificateRequest(engine, engine->pendingRequests.begin()->first);
        webkit_authentication_request_cancel(request);
        g_object_unref(request);
    }
    for (Certificate& c : engine->certificates) g_object_unref(c.certificate);
    for (auto& trusted : engine->trustedServers) g_object_unref(trusted.first);
    stopBridge(engine);
    if (engine->settings) g_object_unref(engine->settings);
    if (engine->context) g_object_unref(engine->context);
    // Let WebKit finish what the closing started.
    if (g_started.load())
        for (int i = 0; i < 100 && g_main_context_iteration(g_main_context_default(), FALSE); ++i) {
        }
    std::lock_guard<std::mutex> hold(g_lock);
    delete engine;
    g_engine = nullptr;
    return 0;
}

int op_run_slice(GOGI_Daved* engine) {
    if (!engine || engine != g_engine) return -1;
    if (!g_started.load()) {
        // The first slice makes this the engine's thread for the life of the process.
        static std::once_flag once;
        std::call_once(once, [] {
            g_thread = pthread_self();
            g_started.store(true);
        });
    }
    onEngineThread("op_run_slice");
    std::vector<std::pair<GOGI_EngineTask, void*>> posted;
    {
        std::lock_guard<std::mutex> lock(engine->postedMutex);
        posted.swap(engine->posted);
    }
    for (const auto& task : posted) task.first(task.second);
    ensureContext(engine);
    for (GOGI_DavedWindow* window : engine->windows) realize(window);
    GMainContext* context = g_main_context_default();
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    static thread_local std::vector<GPollFD> fds(16);
    gint timeout = -1;
    gint count;
    while ((count = g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size()))) > gint(fds.size()))
        fds.resize(size_t(count));
    if (count > 0) g_poll(fds.data(), guint(count), 0);
    bool ready = g_main_context_check(context, priority, fds.data(), count);
    if (ready) {
        g_main_context_dispatch(context);
        return 0;
    }
    if (timeout < 0 || timeout > 50) return 50;
    return timeout == 0 ? 1 : timeout;
}

int op_get_application_data(GOGI_Daved* engine, void** datum) {
    if (!engine || engine != g_engine || !datum) return -1;
    *datum = engine->datum;
    return 0;
}

int op_get_screen_data(GOGI_Screen* screen, void** datum) {
    if (!screen || screen != g_screen || !datum) return -1;
    *datum = screen->datum;
    return 0;
}

int op_is_using_daved_allocator() { return 0; }

long op_limit_heap_size(long bytes) {
    g_heapLimit = bytes;
    return bytes;
}

long op_limit_allocated_memory(long bytes) {
    g_allocatedLimit = bytes;
    return bytes;
}

int op_heap_size(long* bytes) {
    if (!bytes) return -1;
    *bytes = 0;
    return 0;
}

int op_set_uastring_suffix(GOGI_Daved* engine, const char* suffix) {
    onEngineThread("op_set_uastring_suffix");
    if (!engine || engine != g_engine || !suffix) return -1;
    engine->uaSuffix = suffix;
    applySettings(engine);
    return 0;
}

int op_set_uastring_extension(GOGI_Daved* engine, const char* extension) {
    onEngineThread("op_set_uastring_extension");
    if (!engine || engine != g_engine || !extension) return -1;
    engine->uaExtension = extension;
    applySettings(engine);
    return 0;
}

int op_get_pref(GOGI_Daved* engine, const char* section, const char* key, char* value, int size) {
    onEngineThread("op_get_pref");
    if (!engine || engine != g_engine || !section || !key || !value || size <= 0) return -1;
    auto it = engine->prefs.find(std::string(section) + "/" + key);
    if (it == engine->prefs.end()) return -3;
    if (int(it->second.size()) >= size) return -1;
    std::memcpy(value, it->second.c_str(), it->second.size() + 1);
    return 0;
}

int op_set_pref(GOGI_Daved* engine, const char* section, const char* key, const char* value) {
    onEngineThread("op_set_pref");
    if (!engine || engine != g_engine || !section || !key || !value) return -1;
    engine->prefs[std::string(section) + "/" + key] = value;
    if (std::strcmp(section, "User Prefs") == 0) applySettings(engine);
    return 0;
}

int op_commit_prefs(GOGI_Daved* engine) {
    onEngineThread("op_commit_prefs");
    if (!engine || engine != g_engine) return -1;
    applySettings(engine);
    return 0;
}

int op_add_protocol(GOGI_Daved* engine, const char* scheme, int handled) {
    onEngineThread("op_add_protocol");
    if (!engine || engine != g_engine || !scheme || !*scheme) return -1;
    for (const char* c = scheme; *c; ++c)
        if (!g_ascii_isalnum(*c) && *c != '+' && *c != '-' && *c != '.') return -1;
    if (engine->protocols.count(scheme)) return 0;
    engine->protocols[scheme] = handled;
    if (engine->context) registerScheme(engine, scheme);
    return 0;
}

int op_set_protocol_handler(GOGI_Daved* engine, const char* scheme, GOGI_ProtocolHandler handler, void* datum) {
    onEngineThread("op_set_protocol_handler");
    if (!engine || engine != g_engine || !scheme || !*scheme) return -1;
    engine->protocolHandlers[scheme] = std::make_pair(handler, datum);
    return 0;
}

int op_protocol_request_finish(GOGI_ProtocolRequest* request, const void* data, size_t length, const char* mimeType) {
    onEngineThread("op_protocol_request_finish");
    if (!request || (!data && length)) return -1;
    WebKitURISchemeRequest* scheme = reinterpret_cast<WebKitURISchemeRequest*>(request);
    GBytes* bytes = g_bytes_new(data, length);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    webkit_uri_scheme_request_finish(scheme, stream, gint64(length), mimeType);
    g_object_unref(stream);
    g_bytes_unref(bytes);
    g_object_unref(scheme);
    return 0;
}

int op_protocol_request_fail(GOGI_ProtocolRequest* request, const char* reason) {
    onEngineThread("op_protocol_request_fail");
    if (!request) return -1;
    WebKitURISchemeRequest* scheme = reinterpret_cast<WebKitURISchemeRequest*>(request);
    GError* error = g_error_new(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "%s: %s", webkit_uri_scheme_request_get_uri(scheme),
                                reason ? reason : "not available");
    webkit_uri_scheme_request_finish_error(scheme, error);
    g_error_free(error);
    g_object_unref(scheme);
    return 0;
}

int op_get_cookie_list(GOGI_Daved* engine, GOGI_Cookie** list, int* count) {
    onEngineThread("op_get_cookie_list");
    if (!engine || engine != g_engine || !list || !count) return -1;
    std::vector<std::string> texts;  // name, domain, name, ...
    // The cookies of the pages the windows show (WebKit 2.38 lists cookies by address).
    std::string uri;
    for (GOGI_DavedWindow* window : engine->windows)
        if (!window->uri.empty()) uri = window->uri;
    if (engine->context && !uri.empty()) {
        // Shared with the call-back: one that comes after the wait gave up still has it.
        struct Wait {
            bool done = false;
            GList* cookies = nullptr;
            ~Wait() { g_list_free_full(cookies, reinterpret_cast<GDestroyNotify>(soup_cookie_free)); }
        };
        auto* held = new std::shared_ptr<Wait>(std::make_shared<Wait>());
        std::shared_ptr<Wait> wait = *held;
        WebKitCookieManager* manager =
            webkit_website_data_manager_get_cookie_manager(webkit_web_context_get_website_data_manager(engine->context));
        webkit_cookie_manager_get_cookies(
            manager, uri.c_str(), nullptr,
            [](GObject* source, GAsyncResult* result, gpointer data) {
                auto* w = static_cast<std::shared_ptr<Wait>*>(data);
                (*w)->cookies = webkit_cookie_manager_get_cookies_finish(WEBKIT_COOKIE_MANAGER(source), result, nullptr);
                (*w)->done = true;
                delete w;
            },
            held);
        if (!waitForAnswer([&] { return wait->done; })) return -1;  // a later answer is dropped with the wait
        for (GList* item = wait->cookies; item; item = item->next) {
            SoupCookie* cookie = static_cast<SoupCookie*>(item->data);
            texts.push_back(soup_cookie_get_name(cookie) ? soup_cookie_get_name(cookie) : "");
            texts.push_back(soup_cookie_get_domain(cookie) ? soup_cookie_get_domain(cookie) : "");
        }
    }
    // The engine's list is replaced only now: a call the wait dispatched may have asked for it too.
    engine->cookieTexts = std::move(texts);
    engine->cookies.clear();
    for (size_t i = 0; i + 1 < engine->cookieTexts.size(); i += 2)
        engine->cookies.push_back(GOGI_Cookie{engine->cookieTexts[i].c_str(), engine->cookieTexts[i + 1].c_str()});
    *list = engine->cookies.empty() ? nullptr : engine->cookies.data();
    *count = int(engine->cookies.size());
    return 0;
}

int op_clear_private_data(GOGI_Daved* engine, int what) {
    onEngineThread("op_clear_private_data");
    if (!engine || engine != g_engine) return -1;
    bool all = what == -1;
    if (all || (what & GOGI_PRIVATE_HISTORY)) engine->history.clear();
    if (all) davedbookmarks::reset(true);
    int kinds = all ? int(WEBKIT_WEBSITE_DATA_ALL) : 0;
    if (what & GOGI_PRIVATE_COOKIES) kinds |= WEBKIT_WEBSITE_DATA_COOKIES;
    if (what & GOGI_PRIVATE_CACHE) kinds |= WEBKIT_WEBSITE_DATA_MEMORY_CACHE | WEBKIT_WEBSITE_DATA_DISK_CACHE;
    if (!engine->context || !kinds) return 0;
    WebKitWebsiteDataManager* manager = webkit_web_context_get_website_data_manager(engine->context);
    // The memory cache lives in the web processes, which WebKit asks in turn: one of them may be
    // the very page whose call into the receiver this is, blocked until the call returns. Its
    // clearing is not waited for (it ends once the page's call has).
    const int inPages = kinds & int(WEBKIT_WEBSITE_DATA_MEMORY_CACHE);
    kinds &= ~inPages;
    if (inPages)
        webkit_website_data_manager_clear(
            manager, WebKitWebsiteDataTypes(inPages), 0, nullptr,
            [](GObject* source, GAsyncResult* result, gpointer) {
                GError* error = nullptr;
                if (!webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, &error)) {
                    trace_output(&s_tracer, 1, 1, 0, trace_string("memory cache not cleared: %s\n", error ? error->message : "?"));
                    g_clear_error(&error);
                }
            },
            nullptr);
    if (!kinds) return 0;
    // The rest is the network process's: waited for, so that the next request finds the data
    // gone. The flag is shared with the call-back: one that comes after the wait gave up still
    // has it.
    auto* held = new std::shared_ptr<bool>(std::make_shared<bool>(false));
    std::shared_ptr<bool> done = *held;
    webkit_website_data_manager_clear(
        manager, WebKitWebsiteDataTypes(kinds), 0, nullptr,
        [](GObject* source, GAsyncResult* result, gpointer data) {
            auto* flag = static_cast<std::shared_ptr<bool>*>(data);
            webkit_website_data_manager_clear_finish(WEBKIT_WEBSITE_DATA_MANAGER(source), result, nullptr);
            **flag = true;
            delete flag;
        },
        held);
    gint64 asked = g_get_monotonic_time();
    bool cleared = waitForAnswer([&] { return *done; });
    trace_output(&s_tracer, cleared ? 3 : 1, 1, 0,
                 trace_string("private data 0x%x %s after %d ms\n", unsigned(kinds), cleared ? "cleared" : "not cleared",
                              int((g_get_monotonic_time() - asked) / 1000)));
    return cleared ? 0 : -1;
}

int op_get_global_history_count(GOGI_Daved* engine, int* count) {
    if (!engine || engine != g_engine || !count) return -1;
    *count = int(engine->history.size());
    return 0;
}

int op_get_global_history(GOGI_Daved* engine, int index, char* url, int* urlLength, char* title, int* titleLength,
                          long* lastAccess, long* popularity) {
    if (!engine || engine != g_engine || index < 0 || index >= int(engine->history.size())) return -1;
    const GOGI_Daved::Visit& visit = engine->history[size_t(index)];
    auto put = [](const std::string& text, char* buffer, int* length) {
        if (!length) return buffer == nullptr;
        if (buffer) {
            if (*length <= int(text.size())) return false;
            std::memcpy(buffer, text.c_str(), text.size() + 1);
        }
        *length = int(text.size());
        return true;
    };
    if (!put(visit.url, url, urlLength) || !put(visit.title, title, titleLength)) return -1;
    if (lastAccess) *lastAccess = visit.lastAccess;
    if (popularity) *popularity = visit.popularity;
    return 0;
}

int op_clear_global_history(GOGI_Daved* engine, int) {
    if (!engine || engine != g_engine) return -1;
    engine->history.clear();
    return 0;
}

int op_save_browser_data(GOGI_Daved* engine, int) { return engine && engine == g_engine ? 0 : -1; }
int op_update_timezone(int) { return 0; }
int op_dragonfly_connect(const char*, int) { return -1; }  // no remote debugger in this engine

int op_create_certificate_manager(GOGI_Daved* engine, int, GOGI_CertificateManager** manager) {
    onEngineThread("op_create_certificate_manager");
    if (!engine || engine != g_engine || !manager) return -1;
    *manager = new GOGI_CertificateManager{engine};
    return 0;
}

int op_close_certificate_manager(GOGI_CertificateManager* manager, int) {
    onEngineThread("op_close_certificate_manager");
    if (!manager) return -1;
    delete manager;
    return 0;
}

int op_import_certificate_noninteractive(GOGI_CertificateManager* manager, const char* path, const char* password,
                                         int, int) {
    onEngineThread("op_import_certificate_noninteractive");
    if (!manager || manager->engine != g_engine || !path) return -1;
    GOGI_Daved* engine = manager->engine;
    gchar* data = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    GTlsCertificate* certificate = nullptr;
    std::string why = "unreadable";
    if (g_file_get_contents(path, &data, &length, &error)) {
        std::string pem = pkcs12AsPem(data, length, password ? password : "", why);
        if (!pem.empty()) certificate = g_tls_certificate_new_from_pem(pem.c_str(), gssize(pem.size()), &error);
        gnutls_memset(&pem[0], 0, pem.size());
    }
    g_free(data);
    if (!certificate) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("certificate %s refused: %s\n", path,
                                                       error ? error->message : why.c_str()));
        if (error) g_error_free(error);
        return -1;
    }
    engine->certificates.push_back(Certificate{certificate, engine->nextCertificateId++});
    trace_output(&s_tracer, 3, 1, 0, trace_string("certificate %d: %s\n", engine->certificates.back().id, path));
    return 0;
}

int op_trust_server_certificate(GOGI_Daved* engine, const char* path, const char* host) {
    onEngineThread("op_trust_server_certificate");
    if (!engine || engine != g_engine || !path || !host || !*host) return -1;
    GError* error = nullptr;
    GTlsCertificate* certificate = g_tls_certificate_new_from_file(path, &error);
    if (!certificate) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("server certificate %s refused: %s\n", path,
                                                       error ? error->message : "unreadable"));
        if (error) g_error_free(error);
        return -1;
    }
    engine->trustedServers.emplace_back(certificate, host);
    if (engine->context) webkit_web_context_allow_tls_certificate_for_host(engine->context, certificate, host);
    trace_output(&s_tracer, 3, 1, 0, trace_string("server certificate %s trusted for %s\n", path, host));
    return 0;
}

int op_set_page_call_handler(GOGI_Daved* engine, GOGI_PageCallHandler handler) {
    onEngineThread("op_set_page_call_handler");
    if (!engine || engine != g_engine) return -1;
    engine->pageCall = handler;
    return 0;
}

int op_set_prefixed_page_call_handler(GOGI_Daved* engine, const char* prefix, GOGI_PageCallHandler handler) {
    onEngineThread("op_set_prefixed_page_call_handler");
    if (!engine || engine != g_engine || !prefix || !*prefix) return -1;
    auto& calls = engine->prefixedCalls;
    calls.erase(std::remove_if(calls.begin(), calls.end(), [prefix](const std::pair<std::string, GOGI_PageCallHandler>& p) {
                    return p.first == prefix;
                }),
                calls.end());
    if (handler) calls.emplace_back(prefix, handler);
    return 0;
}

int op_post_to_engine(GOGI_Daved* engine, GOGI_EngineTask task, void* datum) {
    if (!engine || !task) return -1;
    std::lock_guard<std::mutex> lock(engine->postedMutex);
    engine->posted.emplace_back(task, datum);
    return 0;
}

int op_add_window_closed_listener(GOGI_Daved* engine, GOGI_WindowClosedListener listener) {
    onEngineThread("op_add_window_closed_listener");
    if (!engine || engine != g_engine || !listener) return -1;
    engine->windowClosedListeners.push_back(listener);
    return 0;
}

int op_remove_window_closed_listener(GOGI_Daved* engine, GOGI_WindowClosedListener listener) {
    onEngineThread("op_remove_window_closed_listener");
    if (!engine || engine != g_engine) return -1;
    auto& all = engine->windowClosedListeners;
    all.erase(std::remove(all.begin(), all.end(), listener), all.end());
    return 0;
}

int op_set_key_filter(GOGI_Daved* engine, GOGI_KeyFilter filter) {
    onEngineThread("op_set_key_filter");
    if (!engine || engine != g_engine) return -1;
    engine->keyFilter = filter;
    return 0;
}

int op_add_page_script(GOGI_Daved* engine, const char* source) {
    onEngineThread("op_add_page_script");
    if (!engine || engine != g_engine || !source || !*source) return -1;
    engine->pageScripts.push_back(source);
    return 0;
}

int op_push_page_state(GOGI_Daved* engine, const char* name, const char* value) {
    onEngineThread("op_push_page_state");
    if (!engine || engine != g_engine || !name || !*name || !value) return -1;
    engine->pageState[name] = value;
    for (GOGI_DavedWindow* window : engine->windows) {
        if (!window->view) continue;
        WebKitUserMessage* message = webkit_user_message_new(pagebridge::kStateMessage, g_variant_new("(ss)", name, value));
        webkit_web_view_send_message_to_page(window->view, message, nullptr, nullptr, nullptr);
    }
    return 0;
}

}  // extern "C"

// The plug-in host's call of a page function: its script to the window's page, run there in the
// main frame by the page bridge's extension.
int davedplugins::callPage(GOGI_DavedWindow* window, const char* script) {
    if (!knownWindow(window) || !window->view || !script) return -1;
    WebKitUserMessage* message = webkit_user_message_new(pagebridge::kPluginCallMessage, g_variant_new("(s)", script));
    webkit_web_view_send_message_to_page(window->view, message, nullptr, nullptr, nullptr);
    return 0;
}

extern "C" {

int op_create_window(GOGI_Daved* engine, GOGI_DavedWindow** window, void* datum, GOGI_Screen* screen) {
    onEngineThread("op_create_window");
    if (!engine || engine != g_engine || !window || !screen || screen != g_screen) return -1;
    GOGI_DavedWindow* made = new GOGI_DavedWindow;
    made->engine = engine;
    made->datum = datum;
    made->screen = screen;
    made->id = engine->nextWindowId++;
    engine->windows.push_back(made);
    *window = made;
    return 0;
}

int op_close_window(GOGI_Daved* engine, GOGI_DavedWindow* window) {
    onEngineThread("op_close_window");
    if (!engine || engine != g_engine || !knownWindow(window)) return -1;
    engine->windows.erase(std::find(engine->windows.begin(), engine->windows.end(), window));
    davedplugins::windowClosed(window);
    for (GOGI_WindowClosedListener listener : std::vector<GOGI_WindowClosedListener>(engine->windowClosedListeners)) listener(window);
    unrealize(window);
    delete window;
    notify(nullptr, GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr);
    return 0;
}

int op_set_window_rect(GOGI_DavedWindow* window, int x, int y, int width, int height) {
    onEngineThread("op_set_window_rect");
    if (!knownWindow(window) || width <= 0 || height <= 0 || width > 4096 || height > 4096) return -1;
    window->x = x;
    window->y = y;
    bool resized = window->width != width || window->height != height;
    window->width = width;
    window->height = height;
    if (window->view && resized)
        wpe_view_backend_dispatch_set_size(wpe_view_backend_exportable_fdo_get_view_backend(window->exportable),
                                           uint32_t(width), uint32_t(height));
    realize(window);
    return 0;
}

int op_show_window(GOGI_DavedWindow* window) {
    onEngineThread("op_show_window");
    if (!knownWindow(window)) return -1;
    window->visible = true;
    notify(window, GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr);
    return 0;
}

int op_hide_window(GOGI_DavedWindow* window) {
    onEngineThread("op_hide_window");
    if (!knownWindow(window)) return -1;
    window->visible = false;
    notify(window, GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr);
    return 0;
}

int op_raise_window(GOGI_DavedWindow* window) {
    onEngineThread("op_raise_window");
    if (!knownWindow(window)) return -1;
    auto& windows = window->engine->windows;
    windows.erase(std::find(windows.begin(), windows.end(), window));
    windows.push_back(window);
    return 0;
}

int op_set_focus(GOGI_DavedWindow* window) {
    onEngineThread("op_set_focus");
    if (!knownWindow(window)) return -1;
    for (GOGI_DavedWindow* other : window->engine->windows) other->focused = other == window;
    return 0;
}

int op_lose_focus(GOGI_DavedWindow* window) {
    onEngineThread("op_lose_focus");
    if (!knownWindow(window)) return -1;
    window->focused = false;
    return 0;
}

int op_is_window_visible(GOGI_DavedWindow* window, int* visible) {
    onEngineThread("op_is_window_visible");
    if (!knownWindow(window) || !visible) return -1;
    *visible = window->visible ? 1 : 0;
    return 0;
}

int op_get_window_identifier(GOGI_DavedWindow* window, int* identifier) {
    if (!knownWindow(window) || !identifier) return -1;
    *identifier = window->id;
    return 0;
}

int op_set_rendering_mode(GOGI_DavedWindow* window, int) { return knownWindow(window) ? 0 : -1; }

int op_set_window_transparent(GOGI_DavedWindow* window, int transparent) {
    onEngineThread("op_set_window_transparent");
    if (!knownWindow(window)) return -1;
    window->transparent = transparent != 0;
    applyBackground(window);
    return 0;
}

int op_set_default_background_color(GOGI_DavedWindow* window, unsigned char alpha, unsigned char red,
                                    unsigned char green, unsigned char blue) {
    onEngineThread("op_set_default_background_color");
    if (!knownWindow(window)) return -1;
    window->background[0] = alpha;
    window->background[1] = red;
    window->background[2] = green;
    window->background[3] = blue;
    applyBackground(window);
    return 0;
}

int op_disable_highlight_rectangle(GOGI_DavedWindow* window) {
    if (!knownWindow(window)) return -1;
    window->highlight = false;
    return 0;
}

int op_disable_global_history(GOGI_DavedWindow* window) {
    if (!knownWindow(window)) return -1;
    window->history = false;
    return 0;
}

int op_set_player_downloads(GOGI_DavedWindow* window, GOGI_PlayerTypeQuery query) {
    if (!knownWindow(window)) return -1;
    window->playerTypes = query;
    return 0;
}

int op_open_url(GOGI_DavedWindow* window, const char* url) {
    onEngineThread("op_open_url");
    if (!knownWindow(window) || !url || !*url) return -1;
    trace_output(&s_tracer, 3, 1, 0, trace_string("window %d: open %s\n", window->id, url));
    // The receiver sets the user agent for this address now: the engine builds the page's first
    // request with the agent in force when the load starts, so the policy decision that follows
    // would come too late for it.
    std::string address = url;
    notifyText(window, GOGI_DAVED_EVT_NAVIGATION, address.c_str());
    if (!knownWindow(window)) return -1;
    if (!window->view) {
        window->pendingUrl = address;
        realize(window);
        return 0;
    }
    webkit_web_view_load_uri(window->view, address.c_str());
    return 0;
}

int op_get_url(GOGI_DavedWindow* window, char* url, int size) {
    if (!knownWindow(window) || !url || size <= 0) return -1;
    const std::string& uri = window->view ? window->uri : window->pendingUrl;
    if (int(uri.size()) >= size) return -1;
    std::memcpy(url, uri.c_str(), uri.size() + 1);
    return 0;
}

int op_prev_page(GOGI_DavedWindow* window) {
    onEngineThread("op_prev_page");
    if (!knownWindow(window) || !window->view || !webkit_web_view_can_go_back(window->view)) return -1;
    webkit_web_view_go_back(window->view);
    return 0;
}

int op_set_scroll(GOGI_DavedWindow* window, int x, int y) {
    onEngineThread("op_set_scroll");
    if (!knownWindow(window) || !window->view) return -1;
    std::string script = "window.scrollTo(" + std::to_string(x) + "," + std::to_string(y) +
                         "); if (window.__quoltTellScroll) window.__quoltTellScroll()";
    webkit_web_view_run_javascript(window->view, script.c_str(), nullptr, nullptr, nullptr);
    // The position asked for holds at once, as far as the document reaches: a second step asked
    // before the page tells where it went goes on from here. The page's own report follows.
    const double zoom = webkit_web_view_get_zoom_level(window->view);
    const int lastX = std::max(0, window->documentWidth - int(window->width / (zoom > 0 ? zoom : 1.0)));
    const int lastY = std::max(0, window->documentHeight - int(window->height / (zoom > 0 ? zoom : 1.0)));
    window->scrollX = std::max(0, std::min(x, lastX));
    window->scrollY = std::max(0, std::min(y, lastY));
    return 0;
}

int op_execute_atvef_javascript(GOGI_DavedWindow* window, const char* script) {
    onEngineThread("op_execute_atvef_javascript");
    if (!knownWindow(window) || !window->view || !script) return -1;
    webkit_web_view_run_javascript(window->view, script, nullptr, nullptr, nullptr);
    return 0;
}

int op_next_page(GOGI_DavedWindow* window) {
    onEngineThread("op_next_page");
    if (!knownWindow(window) || !window->view || !webkit_web_view_can_go_forward(window->view)) return -1;
    webkit_web_view_go_forward(window->view);
    return 0;
}

int op_reload(GOGI_DavedWindow* window) {
    onEngineThread("op_reload");
    if (!knownWindow(window) || !window->view) return -1;
    webkit_web_view_reload(window->view);
    return 0;
}

int op_stop(GOGI_DavedWindow* window) {
    onEngineThread("op_stop");
    if (!knownWindow(window) || !window->view) return -1;
    webkit_web_view_stop_loading(window->view);
    return 0;
}

int op_lower_window(GOGI_DavedWindow* window) {
    onEngineThread("op_lower_window");
    if (!knownWindow(window)) return -1;
    auto& windows = window->engine->windows;
    windows.erase(std::find(windows.begin(), windows.end(), window));
    windows.insert(windows.begin(), window);
    notify(window, GOGI_DAVED_EVT_SCREEN_CHANGED, nullptr);
    return 0;
}

int op_get_title(GOGI_DavedWindow* window, char* title, int size) {
    if (!knownWindow(window) || !title || size <= 0 || int(window->title.size()) >= size) return -1;
    std::memcpy(title, window->title.c_str(), window->title.size() + 1);
    return 0;
}

int op_get_scroll_position(GOGI_DavedWindow* window, int* x, int* y) {
    if (!knownWindow(window) || !x || !y || !window->view) return -1;
    *x = window->scrollX;
    *y = window->scrollY;
    return 0;
}

int op_get_document_size(GOGI_DavedWindow* window, int* width, int* height) {
    if (!knownWindow(window) || !width || !height || !window->view) return -1;
    *width = window->documentWidth;
    *height = window->documentHeight;
    return 0;
}

int op_get_zoom(GOGI_DavedWindow* window, int* percent) {
    onEngineThread("op_get_zoom");
    if (!knownWindow(window) || !percent || !window->view) return -1;
    *percent = int(webkit_web_view_get_zoom_level(window->view) * 100 + 0.5);
    return 0;
}

int op_set_zoom(GOGI_DavedWindow* window, int percent) {
    onEngineThread("op_set_zoom");
    if (!knownWindow(window) || !window->view || percent < 10 || percent > 500) return -1;
    webkit_web_view_set_zoom_level(window->view, percent / 100.0);
    return 0;
}

int op_mark_next_item_in_direction(GOGI_DavedWindow* window, int direction, int, int, int, int) {
    onEngineThread("op_mark_next_item_in_direction");
    if (!knownWindow(window) || !window->view || direction < 0 || direction > 3) return -1;
    int answer = 0;
    if (!pageNumber(window, "window.__quoltNavigate ? window.__quoltNavigate(" + std::to_string(direction) + ") : 1", answer))
        return -1;
    return answer == 0 ? 0 : 1;
}

int op_set_highlight(GOGI_DavedWindow* window, int highlight) {
    onEngineThread("op_set_highlight");
    if (!knownWindow(window) || !window->view) return -1;
    std::string script = std::string("window.__quoltHighlight && window.__quoltHighlight(") + (highlight ? "1" : "0") + ")";
    webkit_web_view_run_javascript(window->view, script.c_str(), nullptr, nullptr, nullptr);
    return 0;
}

}  // extern "C"

struct GOGI_Thumbnail {
    std::vector<unsigned char> png;
};

namespace {

void appendPng(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// RGB rows of a picture as PNG bytes; false when libpng fails.
bool encodePng(const std::vector<unsigned char>& rgb, int width, int height, std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&rgb[size_t(y) * width * 3]));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

extern "C" {

int op_create_smart_thumbnail(GOGI_DavedWindow* window, int width, int height, GOGI_Thumbnail** thumbnail) {
    onEngineThread("op_create_smart_thumbnail");
    if (thumbnail) *thumbnail = nullptr;
    if (!knownWindow(window) || !thumbnail || width <= 0 || height <= 0 || width > 4096 || height > 4096) return -1;
    if (window->frame.empty() || window->frameWidth <= 0 || window->frameHeight <= 0) return -1;
    // Each thumbnail pixel the mean of the frame's pixels it covers, over white (the frame is
    // premultiplied).
    std::vector<unsigned char> rgb(size_t(width) * height * 3);
    const int fw = window->frameWidth, fh = window->frameHeight;
    for (int y = 0; y < height; ++y) {
        int y0 = int(int64_t(y) * fh / height), y1 = std::max(y0 + 1, int(int64_t(y + 1) * fh / height));
        for (int x = 0; x < width; ++x) {
            int x0 = int(int64_t(x) * fw / width), x1 = std::max(x0 + 1, int(int64_t(x + 1) * fw / width));
            uint64_t sum[3] = {0, 0, 0};
            uint64_t n = 0;
            for (int sy = y0; sy < y1 && sy < fh; ++sy)
                for (int sx = x0; sx < x1 && sx < fw; ++sx) {
                    uint32_t p = window->frame[size_t(sy) * fw + sx];
                    uint32_t a = p >> 24;
                    sum[0] += ((p >> 16) & 0xFF) + (255 - a);
                    sum[1] += ((p >> 8) & 0xFF) + (255 - a);
                    sum[2] += (p & 0xFF) + (255 - a);
                    ++n;
                }
            for (int c = 0; c < 3; ++c) rgb[(size_t(y) * width + x) * 3 + c] = (unsigned char)std::min<uint64_t>(255, n ? sum[c] / n : 255);
        }
    }
    std::unique_ptr<GOGI_Thumbnail> made(new GOGI_Thumbnail);
    if (!encodePng(rgb, width, height, made->png)) return -1;
    *thumbnail = made.release();
    return 0;
}

int op_get_thumbnail_buffer_png(GOGI_Thumbnail* thumbnail, const unsigned char** data, size_t* length) {
    if (!thumbnail || !data || !length) return -1;
    *data = thumbnail->png.data();
    *length = thumbnail->png.size();
    return 0;
}

int op_release_thumbnail_buffer(GOGI_Thumbnail* thumbnail) {
    delete thumbnail;
    return 0;
}

namespace {
int setField(uintptr_t id, const char* text, bool commit) {
    onEngineThread(commit ? "op_commit_ime" : "op_update_ime");
    GOGI_Daved* engine = g_engine;
    if (!engine) return -1;
    auto found = engine->fields.find(id);
    if (found == engine->fields.end() || !knownWindow(found->second.first) || !found->second.first->view) return -1;
    GOGI_DavedWindow* window = found->second.first;
    gchar* quoted = nullptr;
    if (text) {
        GString* out = g_string_new("\"");
        for (const char* c = text; *c; ++c) {
            unsigned char u = (unsigned char)*c;
            if (u == '"' || u == '\\') g_string_append_printf(out, "\\%c", *c);
            else if (u < 0x20 || u == 0x7f) g_string_append_printf(out, "\\u%04x", u);
            else g_string_append_c(out, *c);
        }
        g_string_append_c(out, '"');
        quoted = g_string_free(out, FALSE);
    }
    std::string script = "window.__quoltIme ? window.__quoltIme.set(" + std::to_string(found->second.second) + ", " +
                         (quoted ? quoted : "null") + ", " + (commit ? "true" : "false") + ") : 0";
    g_free(quoted);
    int answer = 0;
    if (!pageNumber(window, script, answer) || answer != 1) return -1;
    return 0;
}
}  // namespace

int op_update_ime(uintptr_t id, const char* text, int, int, int) { return text ? setField(id, text, false) : -1; }

int op_commit_ime(uintptr_t id, const char* text) { return setField(id, text, true); }

GOGI_Daved* op_window_engine(GOGI_DavedWindow* window) { return knownWindow(window) ? window->engine : nullptr; }

}  // extern "C"
