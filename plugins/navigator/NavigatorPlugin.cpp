// The navigator plug-in ("application/browser-navigator-plugin", every page): drives the open
// internet browser (addresses, stop, back, forward, reload, exit, the address and settings pages,
// the tooltip), offers address suggestions from the history, names the last download and tells
// the page's call-backs of loading, address, title and link changes.
//
// A web page may drive the browser this way, but what the viewer did stays with the browser's own
// (file:) pages: for a web page's object the suggestions are empty, the last download has no
// address and only http: and https: addresses open.
#include "plugins/PluginSupport.h"

#include <cstdio>
#include <cstring>
#include <strings.h>
#include <set>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/browser-navigator-plugin", nullptr};

// The page's call-backs, in this order.
enum Event { kLoadingStarted, kLoadingFinished, kLoadingProgress, kURLChanged, kTitleChanged, kSelectedLinkChanged, kEvents };
const char* const kEventNames[kEvents] = {"onLoadingStarted", "onLoadingFinished", "onLoadingProgress",
                                          "onURLChanged",     "onTitleChanged",    "onSelectedLinkChanged"};

struct Record {
    jsplugin_obj* self = nullptr;
    jsplugin_obj* functions[kEvents] = {};
};

// A suggestion list: the receiver's texts, owned from then on.
struct Suggestions {
    char** texts = nullptr;
    int count = 0;
};

// The list objects alive (made here, not yet destroyed by the engine). A page chooses the object
// a method is called on ("getURL.call(other, 0)"): only these hold a list in their private word.
std::set<jsplugin_obj*>& lists() {
    static std::set<jsplugin_obj*> alive;
    return alive;
}

// The objects made for the browser's own pages. The engine's plug-in host asks the access rule
// with the page's scheme just before it makes each object.
std::set<jsplugin_obj*>& ownPageObjects() {
    static std::set<jsplugin_obj*> objects;
    return objects;
}
bool s_nextIsForOwnPage = false;

int allowAccess(const char* protocol, const char* host, int port) {
    s_nextIsForOwnPage = plugins::allowFilePagesOnly(protocol, host, port) == 1;
    return 1;
}

bool forOwnPage(jsplugin_obj* self) { return self && ownPageObjects().count(self); }

bool isWebAddress(const char* url) { return strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0; }

void say(const char* text) {
    std::printf("BrowserNavigatorPlugin, %s\n", text);
    std::fflush(stdout);
}

void tell(jsplugin_obj* obj, Event event, int argc, jsplugin_value* argv) {
    Record* record = obj ? static_cast<Record*>(obj->plugin_private) : nullptr;
    if (record && record->functions[event]) plugins::callPage(daved_callbacks, record->self, record->functions[event], argc, argv);
}

jsplugin_value text(const char* value) { return plugins::textArgument(value ? value : ""); }

void loadingStarted(jsplugin_obj* obj) { tell(obj, kLoadingStarted, 0, nullptr); }

void loadingFinished(jsplugin_obj* obj, bool finished) {
    jsplugin_value argument = {};
    plugins::booleanValue(&argument, finished, 0);
    tell(obj, kLoadingFinished, 1, &argument);
}

void loadingProgress(jsplugin_obj* obj, unsigned long long loaded, unsigned long long total, int percent) {
    jsplugin_value arguments[3] = {plugins::numberArgument(double(loaded)), plugins::numberArgument(double(total)),
                                   plugins::numberArgument(double(percent))};
    tell(obj, kLoadingProgress, 3, arguments);
}

void titleChanged(jsplugin_obj* obj, const char* title) {
    jsplugin_value argument = text(title);
    tell(obj, kTitleChanged, 1, &argument);
}

void urlChanged(jsplugin_obj* obj, const char* url) {
    jsplugin_value argument = text(url);
    tell(obj, kURLChanged, 1, &argument);
}

void selectedLinkChanged(jsplugin_obj* obj, const char* url) {
    jsplugin_value argument = text(url);
    tell(obj, kSelectedLinkChanged, 1, &argument);
}

int BrowserNavigatorPlugin_OpenURLFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    bool opened = plugins::oneText(argc, argv) && (forOwnPage(self) || isWebAddress(argv[0].u.string)) &&
                  DavedInternetBrowserInterface_OpenURL(argv[0].u.string);
    return plugins::booleanValue(result, opened, JSP_CALL_NO_VALUE);
}

template <bool (*Do)(), int Code>
int answer(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::booleanValue(result, Do(), Code);
}

int listGetURL(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    Suggestions* list = self && lists().count(self) ? static_cast<Suggestions*>(self->plugin_private) : nullptr;
    long index = -1;
    if (!list || !plugins::oneNumber(argc, argv) || !plugins::integerArgument(argv[0], 0, list->count - 1L, index)) return JSP_CALL_ERROR;
    return plugins::textValue(result, list->texts[index] ? list->texts[index] : "", JSP_CALL_VALUE);
}

int listGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    Suggestions* list = static_cast<Suggestions*>(obj->plugin_private);
    if (!list) return JSP_GET_ERROR;
    if (std::strcmp(name, "length") == 0) return plugins::numberValue(result, double(list->count));
    if (std::strcmp(name, "getURL") == 0) return plugins::method(daved_callbacks, obj, listGetURL, result);
    return JSP_GET_NOTFOUND;
}

void release(char** texts, int count) {
    if (!texts) return;
    for (int i = 0; i < count; ++i) delete[] texts[i];
    delete[] texts;
}

int listDestructor(jsplugin_obj* obj) {
    lists().erase(obj);
    Suggestions* list = static_cast<Suggestions*>(obj->plugin_private);
    if (list) release(list->texts, list->count);
    delete list;
    obj->plugin_private = nullptr;
    return 1;
}

int BrowserNavigatorPlugin_GetSuggestionListFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (!plugins::oneText(argc, argv)) return JSP_CALL_ERROR;
    int count = 0;
    char** texts = forOwnPage(self) ? DavedInternetBrowserInterface_GetURLSuggestionsFromHistory(argv[0].u.string, count) : nullptr;
    if (!texts || count < 0) count = 0;
    Suggestions* list = new (std::nothrow) Suggestions;
    if (!list) {
        release(texts, count);
        say("could not allocate private data !!!");
        return JSP_CALL_NOMEM;
    }
    list->texts = texts;
    list->count = count;
    jsplugin_obj* object = plugins::resultObject(daved_callbacks, self, listGetter, listDestructor, list);
    if (!object) {
        release(texts, count);
        delete list;
        say("could not create autocomplete item object.");
        return JSP_CALL_NOMEM;
    }
    lists().insert(object);
    return plugins::objectValue(result, object);
}

int BrowserNavigatorPlugin_GetLastRequestedFileFunction(jsplugin_obj* self, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    const char* file = forOwnPage(self) ? DavedInternetBrowserInterface_getLastRequestedFile() : nullptr;
    return plugins::textValue(result, file ? file : "", JSP_CALL_VALUE);
}

const plugins::Method kMethods[] = {
    {"openURL", BrowserNavigatorPlugin_OpenURLFunction},
    {"stop", answer<DavedInternetBrowserInterface_Stop, JSP_CALL_NO_VALUE>},
    {"back", answer<DavedInternetBrowserInterface_Back, JSP_CALL_NO_VALUE>},
    {"forward", answer<DavedInternetBrowserInterface_Forward, JSP_CALL_NO_VALUE>},
    {"reload", answer<DavedInternetBrowserInterface_Reload, JSP_CALL_NO_VALUE>},
    {"exit", answer<DavedInternetBrowserInterface_Exit, JSP_CALL_NO_VALUE>},
    {"openAddressEntryDialog", answer<DavedInternetBrowserInterface_OpenAddressEntryDialog, JSP_CALL_NO_VALUE>},
    {"getSuggestionList", BrowserNavigatorPlugin_GetSuggestionListFunction},
    {"openSettingsDialog", answer<DavedInternetBrowserInterface_OpenSettingsDialog, JSP_CALL_NO_VALUE>},
    {"getLastRequestedFile", BrowserNavigatorPlugin_GetLastRequestedFileFunction},
    {"showTooltip", answer<DavedInternetBrowserInterface_showTooltip, JSP_CALL_VALUE>},
    {"hideTooltip", answer<DavedInternetBrowserInterface_hideTooltip, JSP_CALL_VALUE>},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

int setter(jsplugin_obj* obj, const char* name, jsplugin_value* value) {
    for (int event = 0; event < kEvents; ++event) {
        if (std::strcmp(name, kEventNames[event]) != 0) continue;
        Record* record = static_cast<Record*>(obj->plugin_private);
        if (!record || value->type != JSP_TYPE_OBJECT || !value->u.object) return JSP_PUT_ERROR;
        record->functions[event] = value->u.object;
        return JSP_PUT_OK;
    }
    return JSP_PUT_NOTFOUND;
}

int GCTracer(jsplugin_obj* obj) {
    Record* record = static_cast<Record*>(obj->plugin_private);
    if (record)
        for (jsplugin_obj* function : record->functions) plugins::markPageFunction(daved_callbacks, function);
    return 0;
}

int destructor(jsplugin_obj* obj) {
    ownPageObjects().erase(obj);
    return plugins::destroyCallbackObject<Record>(obj);
}

int HandleObject(jsplugin_obj* first, jsplugin_obj* obj, int, jsplugin_attr*, jsplugin_getter* get, jsplugin_setter* set,
                 jsplugin_destructor* destroy, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    DavedInternetBrowserCallbacks callbacks = {loadingStarted, loadingFinished, loadingProgress, titleChanged,
                                               urlChanged,     selectedLinkChanged, nullptr};
    bool ownPage = s_nextIsForOwnPage;
    s_nextIsForOwnPage = false;
    int code = plugins::handleCallbackObject<Record>(first, obj, callbacks, getter, setter, destructor, get, set, destroy, inserted, removed);
    if (code == JSP_OBJECT_OK && ownPage) ownPageObjects().insert(obj);
    return code;
}

jsplugin_cap cap = {global_names, object_types, nullptr, nullptr, nullptr, nullptr, HandleObject, allowAccess, GCTracer};

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
