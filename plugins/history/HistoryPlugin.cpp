// The history plug-in ("application/browser-history-plugin", the browser's own pages only): the
// open internet browser's global history by index, and clearing history, cookies or all browser
// data.
//
// Indexes are 0 to count - 1. A history item object's private word holds its index plus one, so
// that item 0 is an item like any other and a word of 0 means no item. The data of the item read
// last is kept, so reading several properties of one item fetches it once; a new item object
// fetches afresh, since a visit meanwhile may have moved every entry by one.
#include "plugins/PluginSupport.h"

#include <climits>
#include <cstdio>
#include <cstdint>
#include <cstring>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/browser-history-plugin", nullptr};

const int kTextSize = 1024;

// The item read last.
struct Cache {
    int index = -1;
    char url[kTextSize];
    char title[kTextSize];
    long accessed = 0;
    long popularity = 0;
    char date[80];
};

Cache& cache() {
    static Cache kept;
    return kept;
}

void say(const char* text) {
    std::printf("BrowserHistoryPlugin, %s\n", text);
    std::fflush(stdout);
}

// Fetches the item's data unless it is the one kept.
bool fetch(int index) {
    Cache& kept = cache();
    if (kept.index == index) return true;
    kept.index = -1;
    int urlLength = kTextSize, titleLength = kTextSize;
    std::memset(kept.url, 0, sizeof kept.url);
    std::memset(kept.title, 0, sizeof kept.title);
    kept.accessed = 0;
    kept.popularity = 0;
    if (!DavedInternetBrowserInterface_getGlobalHistory(index, kept.url, &urlLength, kept.title, &titleLength, &kept.accessed,
                                                        &kept.popularity))
        return false;
    kept.url[kTextSize - 1] = 0;
    kept.title[kTextSize - 1] = 0;
    kept.index = index;
    return true;
}

const char* accessedDate() { return plugins::localDate(cache().accessed, cache().date, sizeof cache().date); }

int itemGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    intptr_t word = reinterpret_cast<intptr_t>(obj->plugin_private);
    if (word <= 0 || word > intptr_t(INT_MAX)) {
        std::printf("BrowserHistoryPlugin, invalid private object :%d\n", 72);
        std::fflush(stdout);
        return JSP_GET_NOTFOUND;
    }
    if (!fetch(int(word - 1))) {
        say("can not get history item data! ");
        return JSP_GET_NOTFOUND;
    }
    if (std::strcmp(name, "url") == 0) return plugins::textValue(result, cache().url);
    if (std::strcmp(name, "title") == 0) return plugins::textValue(result, cache().title);
    if (std::strcmp(name, "accessed") == 0) return plugins::textValue(result, accessedDate());
    if (std::strcmp(name, "popularity") == 0) return plugins::numberValue(result, double(cache().popularity), JSP_GET_VALUE);
    return JSP_GET_NOTFOUND;
}

int BrowserHistoryPlugin_GetHistoryItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (!plugins::oneNumber(argc, argv)) {
        say("BrowserHistoryPlugin_GetHistoryItemFunction unexpected parameters.");
        return JSP_CALL_ERROR;
    }
    long index = -1;
    int count = DavedInternetBrowserInterface_getHistoryCount();
    if (!plugins::integerArgument(argv[0], 0, long(INT_MAX) - 1, index) || index >= count) {
        say("BrowserHistoryPlugin_GetHistoryItemFunction index is out of bounds !");
        result->type = JSP_TYPE_UNDEFINED;
        return JSP_CALL_VALUE;
    }
    jsplugin_obj* item = plugins::resultObject(daved_callbacks, self, itemGetter, nullptr, reinterpret_cast<void*>(intptr_t(index) + 1));
    cache().index = -1;
    if (!item) {
        say("could not create history item object.");
        return JSP_CALL_NOMEM;
    }
    return plugins::objectValue(result, item);
}

int BrowserHistoryPlugin_GetHistoryCountFunction(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::numberValue(result, double(DavedInternetBrowserInterface_getHistoryCount()), JSP_CALL_VALUE);
}

// The kept item's data may be gone once the history is cleared.
template <bool (*Do)(), bool Forget>
int answer(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    bool done = Do();
    if (Forget) cache().index = -1;
    return plugins::booleanValue(result, done, JSP_CALL_VALUE);
}

const plugins::Method kMethods[] = {
    {"getHistoryCount", BrowserHistoryPlugin_GetHistoryCountFunction},
    {"showHistoryDialog", answer<DavedInternetBrowserInterface_showHistoryDialog, false>},
    {"clearHistory", answer<DavedInternetBrowserInterface_clearHistory, true>},
    {"getHistoryItem", BrowserHistoryPlugin_GetHistoryItemFunction},
    {"clearCookies", answer<DavedInternetBrowserInterface_clearCookies, false>},
    {"clearAllBrowserData", answer<DavedInternetBrowserInterface_clearAllBrowserData, true>},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

jsplugin_cap cap = plugins::methodCapabilities<getter>(global_names, object_types, plugins::allowFilePagesOnly);

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
