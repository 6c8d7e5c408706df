// The bookmarks plug-in ("application/browser-bookmark-plugin", the browser's own pages only):
// walks the open internet browser's bookmark tree, adds and removes bookmarks and folders, opens
// the bookmark and speed-dial pages and calls the page's "onBookmarksUpdated" when the receiver
// reports a change.
//
// Bookmark item objects hold the receiver's item handle. Only item objects this module made are
// taken as items: an argument of another kind (another plug-in's object, whose private word is no
// item handle) is refused like a wrong argument.
#include "platform/browser/engine/DavedEngine.h"
#include "plugins/PluginSupport.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

// Null until the plug-in's entry stores the engine's call-backs here; creating objects and
// functions, calling the page and marking for the collector all go through it.
jsplugin_callbacks* daved_callbacks = nullptr;
// The list holds only its terminator, so the plug-in offers no global name and is reached through
// its object type.
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/browser-bookmark-plugin", nullptr};

// The bookmark object's state: the object page calls are made with and the page's call-back.
struct Record {
    jsplugin_obj* self = nullptr;
    // Not owned: the page's function stays alive only because GCTracer marks it. Null until the
    // page sets the property.
    jsplugin_obj* onBookmarksUpdated = nullptr;
};

// The item objects alive (made here, not yet destroyed by the engine).
std::set<jsplugin_obj*>& items() {
    // Function-local, so the set is built on first use. itemResult adds to it and destroyItem
    // takes out; itemOf relies on both to recognise an item.
    static std::set<jsplugin_obj*> alive;
    return alive;
}

void say(const char* text) {
    std::printf("BrowserBookmarkPlugin, %s\n", text);
    std::fflush(stdout);
}

// The item handle of an argument: true for an item object of this module (the handle may be null).
bool itemOf(const jsplugin_value& value, BookmarkItem*& item) {
    // Membership is tested by address before the private word is read, so a foreign object's
    // private word is never cast to a bookmark handle.
    if (!plugins::isPluginObject(value) || !items().count(value.u.object)) return false;
    item = static_cast<BookmarkItem*>(value.u.object->plugin_private);
    return true;
}

const char* orEmpty(const char* text) { return text ? text : ""; }

// textValue stores only the pointer, so a date has to outlive the getter call. Separate buffers
// let a created and a visited date stand side by side; the next read of the same property, on
// whichever item, overwrites its buffer.
char s_created[80];
char s_visited[80];

// A time of the record as its local date; empty for none (0).
const char* dateText(long seconds, char (&text)[80]) {
    // Negative times count as none too. Taking the array by reference keeps its size, so sizeof
    // text is 80 here and not the size of a pointer.
    if (seconds > 0) return plugins::localDate(seconds, text, sizeof text);
    text[0] = 0;
    return text;
}

// Reads the item's record afresh for each property and answers with JSP_GET_VALUE, not the caching
// code, so a later read of the same property can show a changed bookmark. Because the record is
// fetched before the name is compared, an unknown name costs a fetch as well.
int itemGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    BookmarkItem* item = static_cast<BookmarkItem*>(obj->plugin_private);
    if (!item) {
        std::printf("BrowserBookmarkPlugin, invalid private object :%d\n", 87);
        std::fflush(stdout);
        return JSP_GET_NOTFOUND;
    }
    GOGI_BookmarkData data = {};
    if (!DavedInternetBrowserInterface_getBookmarkItemData(item, &data)) {
        std::printf("BrowserBookmarkPlugin, can not get bookmark data :%d\n", 94);
        std::fflush(stdout);
        return JSP_GET_NOTFOUND;
    }
    if (std::strcmp(name, "url") == 0) return plugins::textValue(result, orEmpty(data.url));
    if (std::strcmp(name, "title") == 0) return plugins::textValue(result, orEmpty(data.title));
    if (std::strcmp(name, "description") == 0) return plugins::textValue(result, orEmpty(data.description));
    // Every kind other than a page counts as a folder.
    if (std::strcmp(name, "isFolder") == 0) return plugins::booleanValue(result, data.kind != GOGI_BOOKMARK_PAGE, JSP_GET_VALUE);
    if (std::strcmp(name, "thumbnailFile") == 0) {
        // Static for the same reason as the date buffers, and cleared first so that an item
        // without a thumbnail yields an empty text instead of the previous item's path. A name too
        // long for the buffer is cut by snprintf.
        static char path[256];
        std::memset(path, 0, sizeof path);
        if (data.thumbnail && data.thumbnail[0]) std::snprintf(path, sizeof path, "../thumbnails/%s", data.thumbnail);
        return plugins::textValue(result, path);
    }
    if (std::strcmp(name, "createdDate") == 0) return plugins::textValue(result, dateText(data.created, s_created));
    if (std::strcmp(name, "visitedDate") == 0) return plugins::textValue(result, dateText(data.visited, s_visited));
    return JSP_GET_NOTFOUND;
}

int destroyItem(jsplugin_obj* obj) {
    // Forgets the script object only; the bookmark itself stays in the tree. The entry must go, or
    // a later object of another kind at the same address would pass itemOf.
    items().erase(obj);
    return 1;
}

// A new item object for item into result (code 1), or 3 with the line when none could be made.
int itemResult(jsplugin_obj* reference, BookmarkItem* item, jsplugin_value* result, const char* failure) {
    jsplugin_obj* object = plugins::resultObject(daved_callbacks, reference, itemGetter, destroyItem, item);
    if (!object) {
        say(failure);
        return JSP_CALL_NOMEM;
    }
    // Registered only once creation has succeeded. An object left out of the set would still
    // answer property reads, but itemOf would refuse it as an argument.
    items().insert(object);
    return plugins::objectValue(result, object);
}

const char* const kCouldNotCreate = "could not create bookmark item object.";

// "addBookmarkItem" and "addFolder": the parent is the second argument's item, else the root.
int addItem(jsplugin_obj* self, int argc, jsplugin_value* argv, jsplugin_value* result, bool folder) {
    // A folder needs its text, while a bookmark may be added with no arguments at all. Each later
    // check runs only if the shape still holds, so argv[0] and argv[1] are not touched unless argc
    // covers them.
    bool shape = folder ? (argc == 1 || argc == 2) : (argc >= 0 && argc <= 2);
    if (shape && argc >= 1) shape = argv && plugins::isText(argv[0]);
    BookmarkItem* parent = nullptr;
    if (shape && argc == 2) shape = itemOf(argv[1], parent);
    if (!shape) {
        say(folder ? "BrowserBookmarkPlugin_AddFolderItemFunction unexpected parameters."
                   : "BrowserBookmarkPlugin_AddBookmarkItemFunction unexpected parameters.");
        return JSP_CALL_ERROR;
    }
    // With two arguments itemOf has already filled in parent, so the root is looked up only for
    // the shorter forms.
    if (argc < 2 && !DavedInternetBrowserInterface_getRootBookmarkItem(&parent)) return JSP_CALL_ERROR;
    GOGI_BookmarkData data = {};
    // Null only for addBookmarkItem without arguments; the generator then has to make the data
    // without a text from the page.
    const char* text = argc >= 1 ? argv[0].u.string : nullptr;
    bool made = folder ? DavedInternetBrowserInterface_generateFolderData(text, &data)
                       : DavedInternetBrowserInterface_generateBookmarkData(text, &data);
    if (!made) return JSP_CALL_ERROR;
    BookmarkItem* added = nullptr;
    // The data must be generated before this call, which hands back the new item's handle in
    // added. Failures from the root lookup down to here return an error without a console line,
    // unlike a wrong argument.
    if (!DavedInternetBrowserInterface_addBookmarkItem(&data, parent, &added)) return JSP_CALL_ERROR;
    return itemResult(self, added, result, folder ? "could not create bookmark item object (folder)." : kCouldNotCreate);
}

int BrowserBookmarkPlugin_AddBookmarkItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    return addItem(self, argc, argv, result, false);
}

int BrowserBookmarkPlugin_AddFolderItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    return addItem(self, argc, argv, result, true);
}

int BrowserBookmarkPlugin_RemoveBookmarkItemFunction(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    BookmarkItem* item = nullptr;
    if (argc != 1 || !argv || !itemOf(argv[0], item)) {
        // The type is printed only when there is a first argument to read; otherwise 0 stands in
        // its place.
        std::printf("BrowserBookmarkPlugin, BrowserBookmarkPlugin_RemoveBookmarkItemFunction unexpected parameters (type:%d).\n",
                    argc >= 1 && argv ? argv[0].type : 0);
        std::fflush(stdout);
        // A refused argument is answered with false, not with JSP_CALL_ERROR as the other item
        // functions do.
        return plugins::booleanValue(result, false, JSP_CALL_NO_VALUE);
    }
    // An item object with a null handle gives false without the receiver being called.
    return plugins::booleanValue(result, item && DavedInternetBrowserInterface_removeBookmarkItem(item), JSP_CALL_NO_VALUE);
}

// Shared by the root and speed-dial calls, which differ only in the read function and the failure
// line. Arguments are refused silently; only a failed read is reported.
int folderResult(jsplugin_obj* self, int argc, jsplugin_value* result, bool (*read)(BookmarkItem**), const char* failure) {
    if (argc != 0) return JSP_CALL_ERROR;
    BookmarkItem* folder = nullptr;
    if (!read(&folder)) {
        say(failure);
        return JSP_CALL_ERROR;
    }
    return itemResult(self, folder, result, kCouldNotCreate);
}

int BrowserBookmarkPlugin_GetRootBookmarkItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value*, jsplugin_value* result) {
    return folderResult(self, argc, result, DavedInternetBrowserInterface_getRootBookmarkItem,
                        "BrowserBookmarkPlugin_GetRootBookmarkItemFunction can not get root item !");
}

int BrowserBookmarkPlugin_GetSpeedDialFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value*, jsplugin_value* result) {
    return folderResult(self, argc, result, DavedInternetBrowserInterface_getSpeedDialFolder,
                        "BrowserBookmarkPlugin_GetSpeedDialFunction can not get speed dial folder.");
}

// "getFirstBookmarkItem" and "getNextBookmarkItem": null (type 6) when there is no such item.
int relative(jsplugin_obj* self, int argc, jsplugin_value* argv, jsplugin_value* result, const char* function,
             bool (*read)(BookmarkItem*, BookmarkItem**)) {
    BookmarkItem* item = nullptr;
    char line[160];
    if (argc != 1 || !argv || !itemOf(argv[0], item)) {
        std::snprintf(line, sizeof line, "%s unexpected parameters.", function);
        say(line);
        return JSP_CALL_ERROR;
    }
    // itemOf accepts an item object whose handle is null, so that case is caught here before read
    // is given the handle.
    if (!item) {
        std::snprintf(line, sizeof line, "%s invalid item.", function);
        say(line);
        return JSP_CALL_ERROR;
    }
    BookmarkItem* found = nullptr;
    if (!read(item, &found)) {
        std::snprintf(line, sizeof line, "%s can not get item.", function);
        say(line);
        return JSP_CALL_ERROR;
    }
    // A successful read that found nothing is no error: the page gets null and can tell the end of
    // a folder from a failed call. A walk takes the first item, then asks for the next one until
    // null comes back.
    if (!found) return plugins::nullValue(result);
    return itemResult(self, found, result, kCouldNotCreate);
}

int BrowserBookmarkPlugin_GetFirstBookmarkItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    return relative(self, argc, argv, result, "BrowserBookmarkPlugin_GetFirstBookmarkItemFunction", DavedInternetBrowserInterface_getFirstBookmarkItem);
}

int BrowserBookmarkPlugin_GetNextBookmarkItemFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    return relative(self, argc, argv, result, "BrowserBookmarkPlugin_GetNextBookmarkItemFunction", DavedInternetBrowserInterface_getNextBookmarkItem);
}

// The receiver's function is a template argument because a jsplugin_function has no room for extra
// data; each page to show gets its own instantiation with the right signature. Arguments from the
// script are ignored.
template <bool (*Show)()>
int showPage(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::booleanValue(result, Show(), JSP_CALL_NO_VALUE);
}

int BrowserBookmarkPlugin_GetCurrentURLFunction(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    // With no current address the page receives an empty string, not null.
    return plugins::textValue(result, orEmpty(DavedInternetBrowserInterface_getCurrentURL()), JSP_CALL_VALUE);
}

int BrowserBookmarkPlugin_IsCurrentURLBookmarkedFunction(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    return plugins::booleanValue(result, DavedInternetBrowserInterface_isCurrentURLBookmarked(), JSP_CALL_VALUE);
}

int BrowserBookmarkPlugin_AddCurrentPageToSpeeddialFunction(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long slot = 0;
    // oneNumber comes first because it establishes that argv[0] exists. The bounds are those of a
    // 32-bit int, which the cast below relies on; the lower one is written as a subtraction since
    // 2147483648 itself does not fit a 32-bit long.
    if (!plugins::oneNumber(argc, argv) || !plugins::integerArgument(argv[0], -2147483647L - 1, 2147483647L, slot)) {
        say("BrowserBookmarkPlugin_AddCurrentPageToSpeeddialFunction unexpected parameters !");
        return JSP_CALL_ERROR;
    }
    return plugins::booleanValue(result, DavedInternetBrowserInterface_addCurrentPageToSpeedDial(int(slot)), JSP_CALL_VALUE);
}

// The names are what scripts use, matched exactly and case-sensitively from the top. A new method
// needs just a row here, as the getter has no other list.
const plugins::Method kMethods[] = {
    {"addBookmarkItem", BrowserBookmarkPlugin_AddBookmarkItemFunction},
    {"addFolder", BrowserBookmarkPlugin_AddFolderItemFunction},
    {"removeBookmarkItem", BrowserBookmarkPlugin_RemoveBookmarkItemFunction},
    {"getRootBookmarkItem", BrowserBookmarkPlugin_GetRootBookmarkItemFunction},
    {"getFirstBookmarkItem", BrowserBookmarkPlugin_GetFirstBookmarkItemFunction},
    {"getNextBookmarkItem", BrowserBookmarkPlugin_GetNextBookmarkItemFunction},
    {"showAddBookmarkDialog", showPage<DavedInternetBrowserInterface_showAddBookmarkDialog>},
    {"showBookmarkDialog", showPage<DavedInternetBrowserInterface_showBookmarkDialog>},
    {"showAddSpeeddialDialog", showPage<DavedInternetBrowserInterface_showAddSpeeddialDialog>},
    {"getCurrentURL", BrowserBookmarkPlugin_GetCurrentURLFunction},
    {"isCurrentURLBookmarked", BrowserBookmarkPlugin_IsCurrentURLBookmarkedFunction},
    {"getSpeedDialFolder", BrowserBookmarkPlugin_GetSpeedDialFunction},
    {"addCurrentPageToSpeeddial", BrowserBookmarkPlugin_AddCurrentPageToSpeeddialFunction},
};

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

int setter(jsplugin_obj* obj, const char* name, jsplugin_value* value) {
    if (std::strcmp(name, "onBookmarksUpdated") != 0) return JSP_PUT_NOTFOUND;
    Record* record = static_cast<Record*>(obj->plugin_private);
    // Only a script object is accepted. Assigning null or another type returns an error and leaves
    // the earlier call-back in place.
    if (!record || value->type != JSP_TYPE_OBJECT || !value->u.object) return JSP_PUT_ERROR;
    record->onBookmarksUpdated = value->u.object;
    return JSP_PUT_OK;
}

void bookmarksUpdated(jsplugin_obj* obj) {
    // The record is null once destroyCallbackObject has run, and the call-back is null until the
    // page sets one; in either case the event is dropped.
    Record* record = obj ? static_cast<Record*>(obj->plugin_private) : nullptr;
    if (record && record->onBookmarksUpdated) plugins::callPage(daved_callbacks, record->self, record->onBookmarksUpdated, 0, nullptr);
}

// Runs for the engine's collector. The Record lies on the C++ heap, where the collector cannot see
// the pointer, so without this mark the page's function could be freed while still stored.
int GCTracer(jsplugin_obj* obj) {
    Record* record = static_cast<Record*>(obj->plugin_private);
    if (record) plugins::markPageFunction(daved_callbacks, record->onBookmarksUpdated);
    return 0;
}

int HandleObject(jsplugin_obj* first, jsplugin_obj* obj, int, jsplugin_attr*, jsplugin_getter* get, jsplugin_setter* set,
                 jsplugin_destructor* destroy, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    // Zeroed first, so the events this plug-in does not handle stay null.
    DavedInternetBrowserCallbacks callbacks = {};
    callbacks.bookmarksUpdated = bookmarksUpdated;
    return plugins::handleCallbackObject<Record>(first, obj, callbacks, getter, setter, plugins::destroyCallbackObject<Record>, get, set,
                                                 destroy, inserted, removed);
}

// HandleObject supplies the getter, setter and destructor per object; the tracer is given here, in
// the record's last place, and not through HandleObject's unused trace parameter.
jsplugin_cap cap = {global_names, object_types, nullptr, nullptr, nullptr, nullptr, HandleObject, plugins::allowFilePagesOnly, GCTracer};

}  // namespace

// Expands to code that names cap and daved_callbacks, so both must keep these names. It stands
// outside the unnamed namespace because the engine needs an exported symbol.
QUOLT_PLUGIN_CAPABILITIES_ENTRY
