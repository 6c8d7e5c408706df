// The browser engine's extension in WebKit's web process: gives every frame's window the object
// "quoltBridge" with
//   state(name)          the receiver's state of that name as last pushed to this process (null
//                        when none), read at once;
//   call(name, argument) a question only the receiver can answer at the moment: sent over the
//                        engine's private socket, the page waiting for the answer at most
//                        the engine's wait, kPageCallWaitMs unless it names another (null when
//                        unavailable or late).
// The socket's path and the wait come as the extension's initialisation data, "(su)"; the state comes in WebKit user
// messages to each page. Runs on the web process's main thread only.
#include "platform/browser/webprocess/PageBridgeProtocol.h"

#include <wpe/webkit-web-extension.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

std::string g_socketPath;
unsigned g_waitMs = unsigned(pagebridge::kPageCallWaitMs);  // the engine may name another
int g_socket = -1;
unsigned long g_nextRequest = 1;
std::string g_received;  // bytes after the last whole answer line
std::map<std::string, std::string> g_state;

bool connected() {
    if (g_socket >= 0) return true;
    if (g_socketPath.empty() || g_socketPath.size() >= sizeof(sockaddr_un{}.sun_path)) return false;
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, g_socketPath.c_str(), g_socketPath.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return false;
    }
    g_socket = fd;
    return true;
}

void disconnect() {
    if (g_socket >= 0) close(g_socket);
    g_socket = -1;
    g_received.clear();
}

bool sendAll(const std::string& line) {
    size_t sent = 0;
    while (sent < line.size()) {
        ssize_t n = send(g_socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += size_t(n);
    }
    return true;
}

// The receiver's answer to request `number`, or false when it is unavailable: no connection, the
// receiver said so, or no answer within the wait (a late answer is dropped when it comes).
bool ask(guint64 page, const char* name, const char* argument, std::string& answer) {
    if (!connected()) return false;
    unsigned long number = g_nextRequest++;
    std::string line = std::to_string(number) + " " + std::to_string(page) + " " + pagebridge::word(name ? name : "") + " " + pagebridge::word(argument ? argument : "") + "\n";
    if (!sendAll(line)) {
        disconnect();
        return false;
    }
    gint64 deadline = g_get_monotonic_time() + gint64(g_waitMs) * 1000;
    for (;;) {
        size_t end;
        while ((end = g_received.find('\n')) != std::string::npos) {
            std::string reply = g_received.substr(0, end);
            g_received.erase(0, end + 1);
            char* rest = nullptr;
            unsigned long answered = std::strtoul(reply.c_str(), &rest, 10);
            if (answered != number) continue;  // the answer to a request given up on
            // Answered in time only if it was here before the wait ended.
            if (g_get_monotonic_time() > deadline) return false;
            if (std::strncmp(rest, " 1 ", 3) != 0) return false;
            answer = pagebridge::text(rest + 3);
            return true;
        }
        gint64 left = (deadline - g_get_monotonic_time()) / 1000;
        if (left <= 0) return false;
        pollfd watch = {g_socket, POLLIN, 0};
        int ready = poll(&watch, 1, int(left));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        ssize_t n = recv(g_socket, buffer, sizeof buffer, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || g_received.size() + size_t(n) > pagebridge::kMaxLine) {
            disconnect();
            return false;
        }
        g_received.append(buffer, size_t(n));
    }
}

JSCValue* stateOf(GPtrArray* arguments, gpointer) {
    JSCContext* context = jsc_context_get_current();
    if (arguments->len < 1) return jsc_value_new_null(context);
    char* name = jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, 0)));
    auto found = g_state.find(name ? name : "");
    g_free(name);
    return found == g_state.end() ? jsc_value_new_null(context) : jsc_value_new_string(context, found->second.c_str());
}

JSCValue* callReceiver(GPtrArray* arguments, gpointer data) {
    JSCContext* context = jsc_context_get_current();
    if (arguments->len < 1) return jsc_value_new_null(context);
    char* name = jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, 0)));
    char* argument = arguments->len > 1 ? jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, 1))) : nullptr;
    std::string answer;
    // The plug-in objects' calls come only through plugin(), which names the calling frame.
    bool answered = std::strncmp(name, "plugin.", 7) != 0 && ask(GPOINTER_TO_SIZE(data), name, argument, answer);
    g_free(name);
    g_free(argument);
    return answered ? jsc_value_new_string(context, answer.c_str()) : jsc_value_new_null(context);
}

// The frame of a plugin() function: its page and the address of its document.
struct PluginFrame {
    gsize page;
    std::string uri;
};

void freePluginFrame(gpointer data) { delete static_cast<PluginFrame*>(data); }

// plugin(operation, argument): "plugin.<operation>" with the document's own address first, so
// that the engine's access check sees the page's true origin whatever the page's script says.
JSCValue* callPlugin(GPtrArray* arguments, gpointer data) {
    JSCContext* context = jsc_context_get_current();
    if (arguments->len < 2) return jsc_value_new_null(context);
    const PluginFrame* frame = static_cast<const PluginFrame*>(data);
    char* operation = jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, 0)));
    char* argument = jsc_value_to_string(static_cast<JSCValue*>(g_ptr_array_index(arguments, 1)));
    std::string name = std::string("plugin.") + (operation ? operation : "");
    std::string words = pagebridge::word(frame->uri) + " " + (argument ? argument : "");
    std::string answer;
    bool answered = ask(frame->page, name.c_str(), words.c_str(), answer);
    g_free(operation);
    g_free(argument);
    return answered ? jsc_value_new_string(context, answer.c_str()) : jsc_value_new_null(context);
}

void onWindowObjectCleared(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
    JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
    JSCValue* bridge = jsc_value_new_object(context, nullptr, nullptr);
    gpointer pageId = GSIZE_TO_POINTER(gsize(webkit_web_page_get_id(page)));
    JSCValue* state = jsc_value_new_function_variadic(context, "state", G_CALLBACK(stateOf), nullptr, nullptr, JSC_TYPE_VALUE);
    JSCValue* call = jsc_value_new_function_variadic(context, "call", G_CALLBACK(callReceiver), pageId, nullptr, JSC_TYPE_VALUE);
    jsc_value_object_set_property(bridge, "state", state);
    jsc_value_object_set_property(bridge, "call", call);
    // Plug-in objects live in main frames only.
    if (webkit_frame_is_main_frame(frame)) {
        const char* uri = webkit_frame_get_uri(frame);
        PluginFrame* pluginFrame = new PluginFrame{gsize(webkit_web_page_get_id(page)), uri ? uri : ""};
        JSCValue* plugin = jsc_value_new_function_variadic(context, "plugin", G_CALLBACK(callPlugin), pluginFrame,
                                                           freePluginFrame, JSC_TYPE_VALUE);
        jsc_value_object_set_property(bridge, "plugin", plugin);
        g_object_unref(plugin);
    }
    jsc_context_set_value(context, "quoltBridge", bridge);
    g_object_unref(state);
    g_object_unref(call);
    g_object_unref(bridge);
    g_object_unref(context);
}

// A page function a plug-in calls: the host's script, run in the page's main frame.
void runPluginCall(WebKitWebPage* page, GVariant* parameters) {
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(s)"))) return;
    const char* script = nullptr;
    g_variant_get(parameters, "(&s)", &script);
    WebKitFrame* frame = webkit_web_page_get_main_frame(page);
    if (!frame || !script) return;
    JSCContext* context = webkit_frame_get_js_context(frame);
    JSCValue* result = jsc_context_evaluate(context, script, -1);
    if (result) g_object_unref(result);
    jsc_context_clear_exception(context);
    g_object_unref(context);
}

gboolean onUserMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
    if (std::strcmp(webkit_user_message_get_name(message), pagebridge::kPluginCallMessage) == 0) {
        runPluginCall(page, webkit_user_message_get_parameters(message));
        return TRUE;
    }
    if (std::strcmp(webkit_user_message_get_name(message), pagebridge::kStateMessage) != 0) return FALSE;
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (!parameters || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("(ss)"))) return TRUE;
    const char* name = nullptr;
    const char* value = nullptr;
    g_variant_get(parameters, "(&s&s)", &name, &value);
    g_state[name] = value;
    return TRUE;
}

// A new page starts from the receiver's whole state (pairs of escaped words), then hears of
// each change.
void onPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) {
    g_signal_connect(page, "user-message-received", G_CALLBACK(onUserMessage), nullptr);
    std::string all;
    if (!ask(webkit_web_page_get_id(page), pagebridge::kStateMessage, "", all)) return;
    std::vector<std::string> words = pagebridge::words(all);  // ends with an empty word
    for (size_t i = 0; i + 1 < words.size(); i += 2) g_state.emplace(pagebridge::text(words[i]), pagebridge::text(words[i + 1]));
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension, GVariant* data) {
    if (data && g_variant_is_of_type(data, G_VARIANT_TYPE("(su)"))) {
        const char* path = nullptr;
        guint32 waitMs = 0;
        g_variant_get(data, "(&su)", &path, &waitMs);
        g_socketPath = path ? path : "";
        if (waitMs > 0) g_waitMs = waitMs;
    }
    g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(onWindowObjectCleared), nullptr);
    g_signal_connect(extension, "page-created", G_CALLBACK(onPageCreated), nullptr);
}
