// The open internet browser's plug-ins loaded as the engine loads them, against the browser of
// FakeBrowser.h: access rules, the call codes and results of their methods, the page call-backs
// and the history's indexes (0 to count - 1; item 0 an item like any other).
#include "tests/plugins/browser/FakeBrowser.h"

#include "daved/DavedKeyboardDialogWindow.h"
#include "platform/browser/engine/jsplugin.h"
#include "plugins/PluginSupport.h"

#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

using fakebrowser::state;

namespace {

// Numbers cross the plug-in interface as doubles, even where a method wants an index or a step, so
// the tests can pass fractions, NaN and huge values as a page could.
jsplugin_value number(double value) { return plugins::numberArgument(value); }
jsplugin_value text(const char* value) { return plugins::textArgument(value); }

// Builds a value of any type tag, including ones the two helpers above cannot give. Null and
// undefined need no object; for the object types the pointer is stored as it is and never followed
// here, which lets tests pass made-up addresses.
jsplugin_value ofType(int type, jsplugin_obj* object = nullptr) {
    jsplugin_value v = {};
    v.type = type;
    v.u.object = object;
    return v;
}

// One loaded plug-in module with one object of its type, driven from outside as a page's script
// would drive it. Construction resets the fake browser, loads the library and asks for its
// capabilities; createObject fills in the getter, setter and destructor; call and property then go
// through those pointers. A test must set up state() after constructing a Module, since the
// constructor wipes it, and must not keep two Modules alive that both rely on that state.
struct Module {
    void* handle = nullptr;
    jsplugin_cap* cap = nullptr;
    jsplugin_obj obj = {nullptr};
    jsplugin_getter getter = nullptr;
    jsplugin_setter setter = nullptr;
    jsplugin_destructor destructor = nullptr;
    // The result code of createObject when the constructor ran it. It stays -1 if the library did
    // not load or if creation was left to the test.
    int made = -1;

    explicit Module(const char* path, bool create = true) {
        // Comes before loading so that nothing an earlier test left in the shared state is seen by
        // this module, not even during its start-up.
        fakebrowser::reset();
        // RTLD_NOW makes an unresolved symbol fail here with a message instead of at the first
        // call that needs it. RTLD_LOCAL keeps the module's symbols out of the global scope, so
        // the entry point has to be looked up through this handle.
        handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        // An EXPECT followed by a plain return, because GoogleTest's fatal ASSERT macros cannot be
        // used in a constructor. Tests that go on to use the module check cap or made themselves.
        EXPECT_NE(nullptr, handle) << dlerror();
        if (!handle) return;
        auto entry = reinterpret_cast<jsplugin_capabilities_function>(dlsym(handle, "jsplugin_capabilities"));
        // The two sides swap tables here: the module gives its capabilities and receives the fake
        // engine's call-backs, through which it creates the objects and page calls that state()
        // records.
        EXPECT_EQ(0, entry(&cap, fakebrowser::engineCallbacks()));
        if (create) made = createObject();
    }
    // As the engine's plug-in host makes an element's object: the access rule with the page's
    // scheme first (the browser's own pages by default), then the object handler.
    int createObject(const char* protocol = "file") {
        // A page of the browser's own has no host, so "file" goes with an empty address and any
        // other scheme with the loopback one. A refusal ends here with the same code a failing
        // handler would give, and the handler is not run.
        if (!cap->allow_access(protocol, protocol == std::string("file") ? "" : "127.0.0.1", 0)) return JSP_OBJECT_ERROR;
        jsplugin_gc_trace trace = nullptr;
        jsplugin_notify inserted = nullptr, removed = nullptr;
        // The getter, setter and destructor are kept for the rest of the test. The trace and the
        // two notification pointers are dropped; tests that need marking call gc_trace from the
        // capabilities instead.
        return cap->handle_object(nullptr, &obj, 0, nullptr, &getter, &setter, &destructor, &trace, &inserted, &removed);
    }
    ~Module() {
        // The teardown order matters. Objects made by the plug-in carry getters whose code lies in
        // the library, so they are released first, then the main object is destroyed, and the
        // library is closed last, when nothing needs its code any more.
        fakebrowser::releaseMade();
        // Null when no object was created, or when a test ran the destructor itself and cleared
        // the pointer to prevent a second run.
        if (destructor) {
            EXPECT_EQ(1, destructor(&obj));
        }
        if (handle) dlclose(handle);
    }
    // Reads the method (a new function object each time) and calls it on the object.
    int call(const char* name, std::vector<jsplugin_value> arguments, jsplugin_value& result, jsplugin_obj* self = nullptr) {
        // Takes the two steps a script's method call takes: read the property, then call the
        // function object it gave. Reading makes the fake engine note the native function in
        // state().lastFunction, which is why the read must come directly before the call. With
        // self given, the method is looked up on that result object, for example a suggestion
        // list, through its own getter.
        jsplugin_value function = {};
        jsplugin_obj* on = self ? self : &obj;
        jsplugin_getter get = self ? fakebrowser::madeOf(ofType(JSP_TYPE_NATIVE_OBJECT, self))->getter : getter;
        EXPECT_EQ(JSP_GET_VALUE_CACHE, get(on, name, &function)) << name;
        EXPECT_EQ(JSP_TYPE_NATIVE_OBJECT, function.type) << name;
        // Cleared before each call because tests read result.u.boolean even when the code is
        // JSP_CALL_NO_VALUE; a true left by an earlier call would otherwise pass for this one's
        // answer.
        result = jsplugin_value();
        return state().lastFunction(on, function.u.object, int(arguments.size()), arguments.empty() ? nullptr : arguments.data(), &result);
    }
    // A property of a result object.
    static jsplugin_value property(const jsplugin_value& object, const char* name, int expectedCode) {
        // Reads through the getter the plug-in gave when it made the object. The expected code is
        // part of the check: it tells a value the engine may cache from one it must ask for again,
        // and both from a name that is not found. An object the fake does not know fails the test
        // and gives a zeroed value instead of following a null pointer.
        fakebrowser::Made* made = fakebrowser::madeOf(object);
        jsplugin_value value = {};
        EXPECT_NE(nullptr, made);
        if (!made) return value;
        EXPECT_EQ(expectedCode, made->getter(&made->obj, name, &value)) << name;
        return value;
    }
};

TEST(BrowserPlugins, eachModuleRegistersItsTypeForItsPages) {
    struct Case {
        const char* path;
        const char* type;
        // True for modules that web pages may use too; false for those kept to the browser's own
        // file: pages.
        bool everyPage;
    } cases[] = {{QUOLT_BOOKMARKS_PLUGIN, "application/browser-bookmark-plugin", false},
                 {QUOLT_HISTORY_PLUGIN, "application/browser-history-plugin", false},
                 {QUOLT_ZOOM_PLUGIN, "application/browser-zoom-plugin", false},
                 {QUOLT_DIALOGS_PLUGIN, "application/browser-dialog-plugin", false},
                 {QUOLT_NAVIGATOR_PLUGIN, "application/browser-navigator-plugin", true},
                 {QUOLT_KEYBOARD_STATUS_PLUGIN, "application/keyboard_status_object", true}};
    for (const Case& c : cases) {
        // No object is created, since registration and access rules can be read from the
        // capabilities alone. It also spares the dialog module, which needs a dialog before it can
        // make an object.
        Module module(c.path, false);
        ASSERT_NE(nullptr, module.cap);
        // Both name lists end with a null entry. A null in first place means the module adds no
        // global name, and a null after the first type means it registers exactly one type.
        EXPECT_EQ(nullptr, module.cap->global_names[0]);
        EXPECT_STREQ(c.type, module.cap->object_types[0]);
        EXPECT_EQ(nullptr, module.cap->object_types[1]);
        EXPECT_TRUE(module.cap->allow_access("file", "", 0)) << c.type;
        EXPECT_EQ(c.everyPage, bool(module.cap->allow_access("http", "127.0.0.1", 8000))) << c.type;
        EXPECT_EQ(c.everyPage, bool(module.cap->allow_access("https", "example.test", 443))) << c.type;
        // The scheme is compared with its case: "File" does not count as "file", so the restricted
        // modules refuse it and the others accept it as they would any page.
        EXPECT_EQ(c.everyPage, bool(module.cap->allow_access("File", "", 0))) << c.type;
    }
}

// --- History ------------------------------------------------------------------------------------

void threeEntries() {
    // Each entry is address, title, time of last access in seconds since 1970, and popularity. The
    // values all differ, so a mix-up of entries or fields shows in the tests.
    state().history = {{"http://a.test/", "A", 86400 * 365, 4}, {"http://b.test/", "B", 0, 1}, {"http://c.test/", "C", 100000, 9}};
}

TEST(BrowserPlugins, historyIndexesAreZeroToCountLessOne) {
    Module module(QUOLT_HISTORY_PLUGIN);
    ASSERT_EQ(JSP_OBJECT_OK, module.made);
    threeEntries();
    // Fractions are cut toward zero before the range check: 2.9 reads entry 2, and -0.5 becomes 0
    // and reads the first entry. With three entries, 3 and -1 fall outside. NaN and 1e300 fit no
    // integer, so they must be turned away before any conversion.
    struct Case {
        jsplugin_value index;
        const char* url;  // null: undefined (out of range)
    } cases[] = {{number(0), "http://a.test/"},  {number(2), "http://c.test/"}, {number(2.9), "http://c.test/"},
                 {number(3), nullptr},           {number(-1), nullptr},         {number(-0.5), "http://a.test/"},
                 {number(NAN), nullptr},         {number(1e300), nullptr}};
    for (const Case& c : cases) {
        jsplugin_value item;
        // An index out of range is still a successful call whose value is undefined.
        // JSP_CALL_ERROR is kept for a wrong type or a wrong number of arguments, as the calls
        // after the loop show.
        EXPECT_EQ(JSP_CALL_VALUE, module.call("getHistoryItem", {c.index}, item)) << c.index.u.number;
        if (!c.url) {
            EXPECT_EQ(JSP_TYPE_UNDEFINED, item.type) << c.index.u.number;
            continue;
        }
        ASSERT_EQ(JSP_TYPE_NATIVE_OBJECT, item.type) << c.index.u.number;
        EXPECT_STREQ(c.url, Module::property(item, "url", JSP_GET_VALUE).u.string) << c.index.u.number;
    }
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getHistoryItem", {text("0")}, result));
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getHistoryItem", {}, result));
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getHistoryItem", {number(0), number(1)}, result));
    // With an empty history even index 0 is out of range, and the answer is undefined as for any
    // other such index.
    state().history.clear();
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getHistoryItem", {number(0)}, result));
    EXPECT_EQ(JSP_TYPE_UNDEFINED, result.type);
}

TEST(BrowserPlugins, aHistoryItemIsFetchedOnceForAllItsProperties) {
    Module module(QUOLT_HISTORY_PLUGIN);
    threeEntries();
    jsplugin_value first, third;
    module.call("getHistoryItem", {number(0)}, first);
    module.call("getHistoryItem", {number(2)}, third);
    // Making an item reads nothing from the browser; the entry is fetched at the first property
    // asked for. The next three properties of the same item share that one fetch, so the counter
    // goes to 1 and stays there until the other item is read.
    EXPECT_EQ(0, state().historyReads);
    EXPECT_STREQ("A", Module::property(first, "title", JSP_GET_VALUE).u.string);
    EXPECT_EQ(4.0, Module::property(first, "popularity", JSP_GET_VALUE).u.number);
    char date[80];
    // 365 days after the start of 1970 is 01-01-1971 in UTC, but west of it still 31-12-1970. The
    // expected text is therefore computed with localtime, as a fixed string would fail in some
    // time zones.
    time_t accessed = 86400 * 365;
    std::strftime(date, sizeof date, "%d-%m-%Y", std::localtime(&accessed));
    EXPECT_STREQ(date, Module::property(first, "accessed", JSP_GET_VALUE).u.string);
    EXPECT_EQ(1, state().historyReads);
    EXPECT_STREQ("C", Module::property(third, "title", JSP_GET_VALUE).u.string);
    EXPECT_EQ(2, state().historyReads);
    // A name the item does not have is reported as not found, not as an undefined value.
    Module::property(third, "nothing", JSP_GET_NOTFOUND);
    // An entry gone since the item was made: no data.
    state().history.resize(1);
    jsplugin_value gone;
    module.call("getHistoryItem", {number(0)}, gone);
    // Entry 0 is still there after the cut to one entry, so the first item goes on answering.
    Module::property(first, "url", JSP_GET_VALUE);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("clearHistory", {}, gone));
    // This item gave its title earlier, but its entry 2 no longer exists. An item is thus no
    // lasting copy of its entry: once the history has shrunk, its properties are not found.
    Module::property(third, "url", JSP_GET_NOTFOUND);
}

// A visit since the last read puts a new entry at index 0: a new item of that index reads it,
// not the data kept of the item read before.
TEST(BrowserPlugins, aNewHistoryItemReadsTheHistoryAsItIsNow) {
    Module module(QUOLT_HISTORY_PLUGIN);
    threeEntries();
    jsplugin_value before, after;
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getHistoryItem", {number(0)}, before));
    EXPECT_STREQ("A", Module::property(before, "title", JSP_GET_VALUE).u.string);
    // Shifts "A" from index 0 to 1. The kept data belongs to index 0 as well, so index alone
    // cannot tell whether it is still good; the new item has to cause a second read, which the
    // count of 2 confirms.
    state().history.insert(state().history.begin(), fakebrowser::HistoryEntry{"http://new.test/", "New", 200000, 1});
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getHistoryItem", {number(0)}, after));
    EXPECT_STREQ("http://new.test/", Module::property(after, "url", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("New", Module::property(after, "title", JSP_GET_VALUE).u.string);
    EXPECT_EQ(2, state().historyReads);
}

TEST(BrowserPlugins, historyClearsThroughTheReceiver) {
    Module module(QUOLT_HISTORY_PLUGIN);
    threeEntries();
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getHistoryCount", {}, result));
    EXPECT_EQ(3.0, result.u.number);
    // Each method both returns a boolean and leaves one entry in state().calls under its own name,
    // so the list compared below proves that each request reached the receiver once and in this
    // order.
    for (const char* name : {"showHistoryDialog", "clearHistory", "clearCookies", "clearAllBrowserData"}) {
        EXPECT_EQ(JSP_CALL_VALUE, module.call(name, {}, result)) << name;
        EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type);
        EXPECT_EQ(1, result.u.boolean) << name;
    }
    EXPECT_EQ((std::vector<std::string>{"showHistoryDialog", "clearHistory", "clearCookies", "clearAllBrowserData"}), state().calls);
    // With the browser closed the call itself still succeeds, and the failure shows only in the
    // boolean. A page script therefore gets false instead of an exception.
    state().open = false;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("clearCookies", {}, result));
    EXPECT_EQ(0, result.u.boolean);
    jsplugin_value value = number(1);
    // Methods are not writable: the setter does not know the name, so the page cannot replace the
    // native function through it.
    EXPECT_EQ(JSP_PUT_NOTFOUND, module.setter(&module.obj, "getHistoryCount", &value));
}

// --- Bookmarks ----------------------------------------------------------------------------------

TEST(BrowserPlugins, bookmarksWalkAddAndRemove) {
    Module module(QUOLT_BOOKMARKS_PLUGIN);
    ASSERT_EQ(JSP_OBJECT_OK, module.made);
    // Creating the object also registers it for the browser's call-backs, with the object's
    // address as the key.
    ASSERT_EQ(1u, state().registered.count(&module.obj));
    jsplugin_value root, folder, added, result;
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getRootBookmarkItem", {}, root));
    ASSERT_EQ(JSP_CALL_VALUE, module.call("addFolder", {text("News")}, folder));
    EXPECT_EQ(1, Module::property(folder, "isFolder", JSP_GET_VALUE).u.boolean);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("addBookmarkItem", {}, added));
    EXPECT_STREQ("http://example.test/page", Module::property(added, "url", JSP_GET_VALUE).u.string);
    EXPECT_EQ(0, Module::property(added, "isFolder", JSP_GET_VALUE).u.boolean);
    // Missing data comes as an empty string, so a page can use these properties without a check
    // for null.
    EXPECT_STREQ("", Module::property(added, "thumbnailFile", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("", Module::property(added, "createdDate", JSP_GET_VALUE).u.string);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("addBookmarkItem", {text("http://inner.test/"), folder}, added));
    ASSERT_EQ(JSP_CALL_VALUE, module.call("addBookmarkItem", {text("http://third.test/")}, added));
    // The thumbnail is set after the item object was made and still shows, so the property is read
    // from the bookmark at each access. The stored name is a bare file name, to which the plug-in
    // adds the "../thumbnails/" path.
    state().root.children.back()->thumbnail = "1700000000.png";
    EXPECT_STREQ("../thumbnails/1700000000.png", Module::property(added, "thumbnailFile", JSP_GET_VALUE).u.string);

    // The root's children once each, then null; the folder's one child.
    std::vector<std::string> seen;
    jsplugin_value item;
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getFirstBookmarkItem", {root}, item));
    // The walk ends on null, not undefined, and each step needs only the item before it. A next
    // item that pointed back at an earlier one would keep this loop from ending.
    while (item.type == JSP_TYPE_NATIVE_OBJECT) {
        seen.push_back(Module::property(item, "title", JSP_GET_VALUE).u.string);
        jsplugin_value next;
        ASSERT_EQ(JSP_CALL_VALUE, module.call("getNextBookmarkItem", {item}, next));
        item = next;
    }
    EXPECT_EQ(JSP_TYPE_NULL, item.type);
    // Order of adding: the folder, the current page, then third.test. The item added inside "News"
    // is absent because the walk stays on one level. Both bookmarks carry the title "Page", so a
    // given address does not change the title used.
    EXPECT_EQ((std::vector<std::string>{"News", "Page", "Page"}), seen);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getFirstBookmarkItem", {folder}, item));
    EXPECT_STREQ("http://inner.test/", Module::property(item, "url", JSP_GET_VALUE).u.string);

    // The boolean tells whether the item was removed, although the code is JSP_CALL_NO_VALUE.
    // Several methods answer in this way, so both code and boolean are checked.
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("removeBookmarkItem", {item}, result));
    EXPECT_EQ(1, result.u.boolean);
    EXPECT_TRUE(state().root.children.front()->children.empty());

    // A file: page cannot be bookmarked; the current address and its bookmark.
    EXPECT_EQ(JSP_CALL_VALUE, module.call("isCurrentURLBookmarked", {}, result));
    EXPECT_EQ(1, result.u.boolean);
    state().currentUrl = "file:///web/home.html";
    EXPECT_EQ(JSP_CALL_ERROR, module.call("addBookmarkItem", {}, result));
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getCurrentURL", {}, result));
    EXPECT_STREQ("file:///web/home.html", result.u.string);
    // A closed browser gives an empty address and no error.
    state().open = false;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getCurrentURL", {}, result));
    EXPECT_STREQ("", result.u.string);
}

// Only the module's own item objects are items: another object's private word is no handle.
TEST(BrowserPlugins, bookmarkArgumentsThatAreNoItemsAreRefused) {
    Module module(QUOLT_BOOKMARKS_PLUGIN);
    // The private word is an address that belongs to nothing. A plug-in that took it for its own
    // handle and followed it would most likely crash the test, so objects have to be recognised by
    // something other than this word.
    jsplugin_obj stranger = {reinterpret_cast<void*>(0x1234)};
    jsplugin_value result;
    // Two kinds of refusal: removeBookmarkItem answers false with JSP_CALL_NO_VALUE whatever it is
    // given, while the other methods fail with JSP_CALL_ERROR. The text "3" is refused as a
    // speed-dial position, since text is not converted to a number.
    struct Case {
        const char* method;
        std::vector<jsplugin_value> arguments;
        int code;
    } cases[] = {
        {"removeBookmarkItem", {ofType(JSP_TYPE_NATIVE_OBJECT, &stranger)}, JSP_CALL_NO_VALUE},
        {"removeBookmarkItem", {ofType(JSP_TYPE_OBJECT, &stranger)}, JSP_CALL_NO_VALUE},
        {"removeBookmarkItem", {}, JSP_CALL_NO_VALUE},
        {"getFirstBookmarkItem", {ofType(JSP_TYPE_NATIVE_OBJECT, &stranger)}, JSP_CALL_ERROR},
        {"getNextBookmarkItem", {text("x")}, JSP_CALL_ERROR},
        {"addBookmarkItem", {text("http://x.test/"), ofType(JSP_TYPE_NATIVE_OBJECT, &stranger)}, JSP_CALL_ERROR},
        {"addBookmarkItem", {number(1)}, JSP_CALL_ERROR},
        {"addFolder", {}, JSP_CALL_ERROR},
        {"addCurrentPageToSpeeddial", {text("3")}, JSP_CALL_ERROR},
        {"addCurrentPageToSpeeddial", {}, JSP_CALL_ERROR},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.code, module.call(c.method, c.arguments, result)) << c.method;
        if (c.code == JSP_CALL_NO_VALUE) {
            EXPECT_EQ(0, result.u.boolean) << c.method;
        }
    }
    // No refused call may leave something behind, such as a bookmark added to the root because its
    // folder argument was bad.
    EXPECT_TRUE(state().root.children.empty());
    // The position is cut to a whole number, 3.7 to 3. Position 9 is passed on as well, as the
    // "speeddial 9" entry shows, and the false comes back from the receiver, so the plug-in itself
    // sets no upper limit at 9.
    EXPECT_EQ(JSP_CALL_VALUE, module.call("addCurrentPageToSpeeddial", {number(3.7)}, result));
    EXPECT_EQ(1, result.u.boolean);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("addCurrentPageToSpeeddial", {number(9)}, result));
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_EQ((std::vector<std::string>{"speeddial 3", "speeddial 9"}), state().calls);
    // No speed-dial folder yet, then one.
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getSpeedDialFolder", {}, result));
    jsplugin_value folder;
    module.call("addFolder", {text("Speed dial")}, folder);
    // The plug-in finds the speed-dial folder by its kind, not by its title: an ordinary folder is
    // changed into one directly in the fake's tree.
    state().root.children.back()->kind = GOGI_BOOKMARK_SPEEDDIAL_FOLDER;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getSpeedDialFolder", {}, result));
    EXPECT_STREQ("Speed dial", Module::property(result, "title", JSP_GET_VALUE).u.string);
}

TEST(BrowserPlugins, onBookmarksUpdatedIsCalledAndKept) {
    Module module(QUOLT_BOOKMARKS_PLUGIN);
    jsplugin_obj pageFunction = {nullptr};
    jsplugin_value value = number(1);
    // The setter tells two failures apart: a known name with a value that is no object is an
    // error, and a name that cannot be set is not found.
    EXPECT_EQ(JSP_PUT_ERROR, module.setter(&module.obj, "onBookmarksUpdated", &value));
    EXPECT_EQ(JSP_PUT_NOTFOUND, module.setter(&module.obj, "title", &value));
    jsplugin_value result;
    module.call("addFolder", {text("before")}, result);
    // The bookmarks changed, but the refused number was not kept, so there is no page function to
    // call.
    EXPECT_TRUE(state().pageCalls.empty());
    value = ofType(JSP_TYPE_OBJECT, &pageFunction);
    EXPECT_EQ(JSP_PUT_OK, module.setter(&module.obj, "onBookmarksUpdated", &value));
    module.call("addFolder", {text("after")}, result);
    ASSERT_EQ(1u, state().pageCalls.size());
    EXPECT_EQ(&pageFunction, state().pageCalls[0].function);
    EXPECT_EQ(&module.obj, state().pageCalls[0].self);
    EXPECT_TRUE(state().pageCalls[0].arguments.empty());
    // The engine's collector cannot see the reference the plug-in holds. Unless gc_trace marks the
    // kept function, it could be collected and the next update would call a freed object.
    EXPECT_EQ(0, module.cap->gc_trace(&module.obj));
    EXPECT_EQ(std::vector<jsplugin_obj*>{&pageFunction}, state().marked);
    // Two reads of a method: two function objects.
    jsplugin_value one, two;
    module.getter(&module.obj, "addFolder", &one);
    module.getter(&module.obj, "addFolder", &two);
    EXPECT_NE(one.u.object, two.u.object);
    // Run by hand to check that destruction removes the registration, as a later browser event
    // would otherwise reach an object that is gone. The pointer is then cleared so that ~Module
    // does not destroy the object a second time.
    EXPECT_EQ(1, module.destructor(&module.obj));
    module.destructor = nullptr;
    EXPECT_TRUE(state().registered.empty());
}

// --- Navigator, zoom, keyboard status -----------------------------------------------------------

TEST(BrowserPlugins, navigatorMethodsAnswerFromTheReceiver) {
    Module module(QUOLT_NAVIGATOR_PLUGIN);
    ASSERT_EQ(JSP_OBJECT_OK, module.made);
    jsplugin_value result;
    struct Case {
        std::vector<jsplugin_value> arguments;
        bool opened;
    } cases[] = {{{text("http://x.test/")}, true}, {{number(3)}, false}, {{}, false}, {{text("a"), text("b")}, false}};
    for (const Case& c : cases) {
        state().calls.clear();
        EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("openURL", c.arguments, result));
        EXPECT_EQ(c.opened, bool(result.u.boolean));
        EXPECT_EQ(c.opened ? 1u : 0u, state().calls.size());
    }
    state().calls.clear();
    for (const char* name : {"stop", "back", "forward", "reload", "exit", "openAddressEntryDialog", "openSettingsDialog"}) {
        EXPECT_EQ(JSP_CALL_NO_VALUE, module.call(name, {}, result)) << name;
        EXPECT_EQ(1, result.u.boolean) << name;
    }
    // The tooltip methods are set apart because they return JSP_CALL_VALUE, whereas the commands
    // above return JSP_CALL_NO_VALUE with a boolean filled in.
    for (const char* name : {"showTooltip", "hideTooltip"}) EXPECT_EQ(JSP_CALL_VALUE, module.call(name, {}, result)) << name;
    EXPECT_EQ((std::vector<std::string>{"Stop", "Back", "Forward", "Reload", "Exit", "OpenAddressEntryDialog", "OpenSettingsDialog",
                                        "showTooltip", "hideTooltip"}),
              state().calls);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getLastRequestedFile", {}, result));
    EXPECT_STREQ("", result.u.string);
    state().lastRequestedFile = "http://x.test/clip.ts";
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getLastRequestedFile", {}, result));
    EXPECT_STREQ("http://x.test/clip.ts", result.u.string);
    // Commands on a closed browser keep their code and turn the boolean to false.
    state().open = false;
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("back", {}, result));
    EXPECT_EQ(0, result.u.boolean);
}

TEST(BrowserPlugins, navigatorSuggestionLists) {
    Module module(QUOLT_NAVIGATOR_PLUGIN);
    jsplugin_value list, url;
    // No match gives a list object of length 0, not null, so a page can loop over it without a
    // check. Index 0 is then already out of range.
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getSuggestionList", {text("zz")}, list));
    EXPECT_EQ(0.0, Module::property(list, "length", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getURL", {number(0)}, url, list.u.object));
    state().suggestions = {"example.test", "other.test"};
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getSuggestionList", {text("e")}, list));
    EXPECT_EQ(2.0, Module::property(list, "length", JSP_GET_VALUE_CACHE).u.number);
    struct Case {
        jsplugin_value index;
        const char* text;
    } cases[] = {{number(0), "example.test"}, {number(1.5), "other.test"}, {number(2), nullptr}, {number(-1), nullptr}, {text("0"), nullptr}};
    for (const Case& c : cases) {
        int code = module.call("getURL", {c.index}, url, list.u.object);
        if (!c.text) {
            EXPECT_EQ(JSP_CALL_ERROR, code);
            continue;
        }
        EXPECT_EQ(JSP_CALL_VALUE, code);
        EXPECT_STREQ(c.text, url.u.string);
    }
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getSuggestionList", {number(1)}, list));
    // The call with a number as its argument is missing from the list: it was refused before the
    // receiver was asked.
    EXPECT_EQ((std::vector<std::string>{"suggest zz", "suggest e"}), state().calls);
}

// Any page may call a list's "getURL" on another object of its own ("getURL.call(navigator, 0)"):
// that object's private word is no list (here the navigator's record, whose first call-back word
// would be read as the list's length), and the call is refused.
TEST(BrowserPlugins, getURLOnAnObjectThatIsNoListIsRefused) {
    Module module(QUOLT_NAVIGATOR_PLUGIN);
    // A page function word that, taken as a length, is 16 (the plug-in only keeps it).
    jsplugin_value function = ofType(JSP_TYPE_OBJECT, reinterpret_cast<jsplugin_obj*>(intptr_t(16)));
    // Puts a known word into the navigator's record. Read as a list, the record would seem to hold
    // 16 entries, index 0 would pass the range check, and the text would be taken from memory that
    // holds no strings.
    ASSERT_EQ(JSP_PUT_OK, module.setter(&module.obj, "onLoadingStarted", &function));
    state().suggestions = {"example.test"};
    jsplugin_value list, url;
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getSuggestionList", {text("e")}, list));
    // Read only for its side effect: the fake engine notes the native function, which is then
    // called directly with receivers that Module::call would not pair it with.
    Module::property(list, "getURL", JSP_GET_VALUE_CACHE);
    jsplugin_function getURL = state().lastFunction;
    // Both a foreign object and no object at all must be refused before the private word is used.
    for (jsplugin_obj* self : {&module.obj, static_cast<jsplugin_obj*>(nullptr)}) {
        jsplugin_value index = number(0);
        url = jsplugin_value();
        EXPECT_EQ(JSP_CALL_ERROR, getURL(self, nullptr, 1, &index, &url));
    }
    // The same index on the real list works, so the refusals above come from the receiver and not
    // from the argument.
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getURL", {number(0)}, url, list.u.object));
    EXPECT_STREQ("example.test", url.u.string);
}

// A web page's navigator drives the browser but learns nothing of what the viewer did: no
// suggestions from the history, no address of the last download, and only web addresses open.
TEST(BrowserPlugins, aWebPagesNavigatorKeepsTheViewersHistoryAndFilesToItself) {
    {
        // The inner block ends this module's life before the second one is built, because that
        // constructor resets the state this one uses. Creation is done by hand to give the page's
        // scheme, from which the plug-in knows a web page from one of the browser's own.
        Module module(QUOLT_NAVIGATOR_PLUGIN, false);
        ASSERT_EQ(JSP_OBJECT_OK, module.createObject("http"));
        state().suggestions = {"example.test", "bank.test"};
        state().lastRequestedFile = "http://x.test/statement.zip?token=1";
        jsplugin_value list, result;
        ASSERT_EQ(JSP_CALL_VALUE, module.call("getSuggestionList", {text("e")}, list));
        // The fake has two suggestions ready, yet the list is empty. No "suggest" entry appears in
        // the calls compared below either, so the receiver is not even asked.
        EXPECT_EQ(0.0, Module::property(list, "length", JSP_GET_VALUE_CACHE).u.number);
        EXPECT_EQ(JSP_CALL_VALUE, module.call("getLastRequestedFile", {}, result));
        EXPECT_STREQ("", result.u.string);
        // The scheme is matched without regard to case, so HTTPS passes, and as a whole, so
        // "httpx" does not pass for beginning with "http". Refused addresses answer false and do
        // not appear among the calls.
        struct Case {
            const char* url;
            bool opened;
        } cases[] = {{"http://x.test/", true}, {"HTTPS://x.test/", true}, {"file:///etc/passwd", false}, {"javascript:alert(1)", false},
                     {"about:blank", false},   {"httpx://x.test/", false}};
        for (const Case& c : cases) {
            EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("openURL", {text(c.url)}, result)) << c.url;
            EXPECT_EQ(c.opened, bool(result.u.boolean)) << c.url;
    }
    EXPECT_EQ((std::vector<std::string>{"OpenURL http://x.test/", "OpenURL HTTPS://x.test/"}), state().calls);
    // The page's call-backs and navigation are its own to use.
    EXPECT_EQ(1u, state().registered.count(&module.obj));
    state().calls.clear();
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("back", {}, result));
    EXPECT_EQ(1, result.u.boolean);
    }
    // The browser's own page: a file: address opens, and the last download is named.
    Module own(QUOLT_NAVIGATOR_PLUGIN);
    // This object was made with the default "file" scheme, so the limits of the web page's object
    // do not apply to it.
    jsplugin_value result;
    state().lastRequestedFile = "http://x.test/clip.ts";
    EXPECT_EQ(JSP_CALL_NO_VALUE, own.call("openURL", {text("file:///htmlui/default/speeddial.html")}, result));
    EXPECT_EQ(1, result.u.boolean);
    EXPECT_EQ(JSP_CALL_VALUE, own.call("getLastRequestedFile", {}, result));
    EXPECT_STREQ("http://x.test/clip.ts", result.u.string);
}

TEST(BrowserPlugins, navigatorTellsThePageFunctionsItKeeps) {
    Module module(QUOLT_NAVIGATOR_PLUGIN);
    ASSERT_EQ(1u, state().registered.count(&module.obj));
    // A copy of the table the plug-in registered, used to fire events as the browser would. The
    // call-back for bookmark changes is null, as the navigator does not take that event.
    DavedInternetBrowserCallbacks callbacks = state().registered[&module.obj];
    EXPECT_EQ(nullptr, callbacks.bookmarksUpdated);
    // Nothing kept: every event is dropped.
    callbacks.loadingStarted(&module.obj);
    callbacks.urlChanged(&module.obj, "http://x.test/");
    EXPECT_TRUE(state().pageCalls.empty());
    jsplugin_obj functions[6] = {};
    const char* names[6] = {"onLoadingStarted", "onLoadingFinished", "onLoadingProgress", "onURLChanged", "onTitleChanged", "onSelectedLinkChanged"};
    for (int i = 0; i < 6; ++i) {
        jsplugin_value value = ofType(JSP_TYPE_OBJECT, &functions[i]);
        EXPECT_EQ(JSP_PUT_OK, module.setter(&module.obj, names[i], &value)) << names[i];
        jsplugin_value wrong = text("f");
        // A refused value must not disturb the function set just before it; the events fired below
        // still have to reach functions[i].
        EXPECT_EQ(JSP_PUT_ERROR, module.setter(&module.obj, names[i], &wrong)) << names[i];
    }
    callbacks.loadingStarted(&module.obj);
    callbacks.loadingFinished(&module.obj, true);
    // 5000000000 does not fit in 32 bits, so a cut on the way to the page would show. A double
    // holds it exactly, which allows the comparison with ==.
    callbacks.loadingProgress(&module.obj, 5000000000ULL, 7, 42);
    callbacks.urlChanged(&module.obj, "http://x.test/");
    callbacks.titleChanged(&module.obj, "X");
    // A null text, given when no link is selected, has to reach the page as an empty string.
    callbacks.selectedLinkChanged(&module.obj, nullptr);
    ASSERT_EQ(6u, state().pageCalls.size());
    // Each event was fired once in the order of names, so call i must have gone to function i; two
    // swapped slots would show here.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(&functions[i], state().pageCalls[size_t(i)].function) << names[i];
    EXPECT_TRUE(state().pageCalls[0].arguments.empty());
    EXPECT_EQ(JSP_TYPE_BOOLEAN, state().pageCalls[1].arguments.at(0).type);
    EXPECT_EQ(1, state().pageCalls[1].arguments.at(0).u.boolean);
    ASSERT_EQ(3u, state().pageCalls[2].arguments.size());
    EXPECT_EQ(5000000000.0, state().pageCalls[2].arguments[0].u.number);
    EXPECT_EQ(42.0, state().pageCalls[2].arguments[2].u.number);
    EXPECT_EQ("http://x.test/", state().pageCalls[3].texts.at(0));
    EXPECT_EQ("X", state().pageCalls[4].texts.at(0));
    EXPECT_EQ("", state().pageCalls[5].texts.at(0));
    module.cap->gc_trace(&module.obj);
    // All six kept functions have to be marked, or the collector could free one the plug-in still
    // means to call.
    EXPECT_EQ(6u, state().marked.size());
}

TEST(BrowserPlugins, zoomStepsThroughTheReceiver) {
    Module module(QUOLT_ZOOM_PLUGIN);
    ASSERT_EQ(JSP_OBJECT_OK, module.made);
    // The cases build on one another, so their order matters: 100 + 10 = 110, then -20.9 is cut to
    // -20 and gives 90, and a step of 0 brings the zoom back to 100. From there 400 reaches 500,
    // where a further 10 is refused and changes nothing. Text and NaN are refused too, and leave
    // the zoom as it was.
    struct Case {
        jsplugin_value step;
        bool done;
        int zoom;
    } cases[] = {{number(10), true, 110}, {number(-20.9), true, 90}, {number(0), true, 100}, {text("10"), false, 100},
                 {number(400), true, 500}, {number(10), false, 500}, {number(NAN), false, 500}};
    for (const Case& c : cases) {
        jsplugin_value result;
        EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("setZoom", {c.step}, result));
        EXPECT_EQ(c.done, bool(result.u.boolean));
        EXPECT_EQ(c.zoom, state().zoom);
    }
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("setZoom", {}, result));
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_EQ(JSP_CALL_VALUE, module.call("showZoomDialog", {}, result));
    EXPECT_EQ(1, result.u.boolean);
}

TEST(BrowserPlugins, keyboardStatusTellsTheReceiver) {
    Module module(QUOLT_KEYBOARD_STATUS_PLUGIN);
    jsplugin_value result;
    for (const char* name : {"SmartTVKeyboardOpened", "NativeKeyboardOpen", "SmartTVKeyboardClosed", "isLastKeySentFromRC"}) {
        EXPECT_EQ(JSP_CALL_VALUE, module.call(name, {}, result)) << name;
        EXPECT_EQ(JSP_TYPE_BOOLEAN, result.type);
    }
    // The three keyboard notices end in one status call with a different number each: 2, 1 and 0.
    // The last method is a question to the receiver and is recorded under its own name.
    EXPECT_EQ((std::vector<std::string>{"keyboard_open_status:2", "keyboard_open_status:1", "keyboard_open_status:0", "isLastKeySentFromRC"}),
              state().calls);
}

// --- Dialogs ------------------------------------------------------------------------------------

struct DialogModule : Module {
    fakebrowser::TestDialog dialog;
    explicit DialogModule(uint16_t mask, DavedDialogWindow::DavedDialogType type = DavedDialogWindow::DIALOG_GENERIC)
        : Module(QUOLT_DIALOGS_PLUGIN, false), dialog(type, mask) {
        state().dialogs[7] = &dialog;
        made = createObject();
    }
};

TEST(BrowserPlugins, dialogButtonsAreThoseOfTheMask) {
    DialogModule module(GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL);
    ASSERT_EQ(JSP_OBJECT_OK, module.made);
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getButtonCount", {}, result));
    EXPECT_EQ(2.0, result.u.number);
    struct Case {
        jsplugin_value index;
        const char* name;  // null: no button
        double value;
    } cases[] = {{number(0), "OK", 1}, {number(1), "Cancel", 2}, {number(2), nullptr, 0}, {number(-1), nullptr, 0}, {number(8), nullptr, 0},
                 {text("1"), nullptr, 0}};
    for (const Case& c : cases) {
        int code = module.call("getButtonInfo", {c.index}, result);
        if (!c.name) {
            EXPECT_EQ(JSP_CALL_ERROR, code);
            continue;
        }
        ASSERT_EQ(JSP_CALL_VALUE, code);
        EXPECT_STREQ(c.name, Module::property(result, "name", JSP_GET_VALUE).u.string);
        EXPECT_EQ(c.value, Module::property(result, "value", JSP_GET_VALUE).u.number);
    }
    // The mask is changed after the object was made, and the next call follows it, so the plug-in
    // reads it from the dialog each time. The extra bit 0x10 names no button and is not counted,
    // hence 2 and not 3.
    module.dialog.mask = GOGI_BUTTON_YES | GOGI_BUTTON_NO | 0x10;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getButtonCount", {}, result));
    EXPECT_EQ(2.0, result.u.number);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getButtonInfo", {number(1)}, result));
    EXPECT_STREQ("No", Module::property(result, "name", JSP_GET_VALUE).u.string);
}

TEST(BrowserPlugins, dialogButtonPressedSendsOnlyButtonsOfTheMask) {
    DialogModule module(GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL);
    jsplugin_value result, null = ofType(JSP_TYPE_NULL), undefined = ofType(JSP_TYPE_UNDEFINED);
    // A press must name exactly one button of the mask. 8 is not in it, and 3 is OK and Cancel
    // together, so both answer false and nothing is sent; 2.5 is cut to 2. The two optional
    // arguments take text, null or undefined, and a number there, text as the button or a fourth
    // argument is an error.
    struct Case {
        std::vector<jsplugin_value> arguments;
        int code;
        bool sent;
    } cases[] = {
        {{number(8)}, JSP_CALL_NO_VALUE, false},
        {{number(3)}, JSP_CALL_NO_VALUE, false},
        {{number(1), null, text("typed")}, JSP_CALL_NO_VALUE, true},
        {{number(2.5), undefined}, JSP_CALL_NO_VALUE, true},
        {{number(1), number(4)}, JSP_CALL_ERROR, false},
        {{text("1")}, JSP_CALL_ERROR, false},
        {{}, JSP_CALL_ERROR, false},
        {{number(1), null, null, null}, JSP_CALL_ERROR, false},
    };
    for (const Case& c : cases) {
        size_t before = module.dialog.results.size();
        EXPECT_EQ(c.code, module.call("buttonPressed", c.arguments, result));
        EXPECT_EQ(c.sent ? before + 1 : before, module.dialog.results.size());
        if (c.code == JSP_CALL_NO_VALUE) {
            EXPECT_EQ(c.sent, bool(result.u.boolean));
        }
    }
    // Only the two good presses arrived. Arguments that were left out, null or undefined all reach
    // the dialog as a null pointer, not as empty text.
    EXPECT_EQ((std::vector<std::string>{"1|<null>|typed", "2|<null>|<null>"}), module.dialog.results);
}

// A page may call a dialog method on another of its objects: a button object's private word is
// its position, no dialog record, and the call finds no dialog.
TEST(BrowserPlugins, dialogMethodsOnAnObjectThatIsNoDialogFindNone) {
    DialogModule module(GOGI_BUTTON_OK | GOGI_BUTTON_CANCEL);
    jsplugin_value button, result;
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getButtonInfo", {number(1)}, button));
    // Reads the method only to have its native function noted; the function object put in result
    // is not used, and result is overwritten by the calls.
    module.getter(&module.obj, "buttonPressed", &result);
    jsplugin_function buttonPressed = state().lastFunction;
    jsplugin_value ok = number(GOGI_BUTTON_OK);
    EXPECT_EQ(JSP_CALL_NO_VALUE, buttonPressed(button.u.object, nullptr, 1, &ok, &result));
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_TRUE(module.dialog.results.empty());
    // The same function with the same argument succeeds on the dialog's own object, so the
    // receiver alone made the difference above.
    EXPECT_EQ(JSP_CALL_NO_VALUE, buttonPressed(&module.obj, nullptr, 1, &ok, &result));
    EXPECT_EQ(1, result.u.boolean);
}

TEST(BrowserPlugins, dialogTextsInputsAndClose) {
    DialogModule module(GOGI_BUTTON_OK, DavedDialogWindow::DIALOG_AUTHENTICATION);
    jsplugin_value value;
    EXPECT_EQ(JSP_GET_VALUE, module.getter(&module.obj, "title", &value));
    // The dialog has no title yet, and the page sees an empty string. Later reads follow the
    // dialog's present text.
    EXPECT_STREQ("", value.u.string);
    module.dialog.title = "example.test:8080";
    module.dialog.message = "Realm";
    module.getter(&module.obj, "title", &value);
    EXPECT_STREQ("example.test:8080", value.u.string);
    module.getter(&module.obj, "message", &value);
    EXPECT_STREQ("Realm", value.u.string);
    EXPECT_EQ(JSP_PUT_NOTFOUND, module.setter(&module.obj, "title", &value));
    // One entry has no name and the other no value; either null has to come out as an empty
    // string.
    module.dialog.inputs = {{DavedDialogWindow::INPUT_TEXT, nullptr, "guest"}, {DavedDialogWindow::INPUT_PASSWORD, "", nullptr}};
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_VALUE, module.call("getInputCount", {}, result));
    EXPECT_EQ(2.0, result.u.number);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getInputInfo", {number(1)}, result));
    EXPECT_STREQ("password", Module::property(result, "type", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("", Module::property(result, "value", JSP_GET_VALUE).u.string);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getInputInfo", {number(0)}, result));
    // The input object keeps its own copy: the dialog's record may go first.
    module.dialog.inputs.clear();
    EXPECT_STREQ("text", Module::property(result, "type", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("guest", Module::property(result, "value", JSP_GET_VALUE).u.string);
    EXPECT_STREQ("", Module::property(result, "name", JSP_GET_VALUE).u.string);
    // The object made earlier still answers from its copy, but a new request asks the dialog,
    // which has no inputs left.
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getInputInfo", {number(0)}, result));
    // Keyboard calls on another dialog.
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("textEntered", {text("abc")}, result));
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getIMERect", {}, result));
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("close", {}, result));
    EXPECT_EQ(1, result.u.boolean);
    // The fake only records the request to destroy, so the dialog can still be looked at below.
    EXPECT_EQ(std::vector<DavedDialogWindow*>{&module.dialog}, state().destroyed);
    // The dialog closed: the object answers like one without a dialog.
    state().dialogs.clear();
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("buttonPressed", {number(1)}, result));
    EXPECT_EQ(0, result.u.boolean);
    EXPECT_TRUE(module.dialog.results.empty());
    module.getter(&module.obj, "title", &value);
    EXPECT_STREQ("", value.u.string);
}

TEST(BrowserPlugins, keyboardDialogTakesTypedTextAndGivesItsField) {
    GOGI_IMEData request = {};
    request.id = 5;
    request.rect = {40, 300, 400, 32};
    // Declared before the module so that it outlives it. DialogModule cannot be used here because
    // it brings its own generic test dialog, so the steps are done by hand: reset by construction,
    // enter the dialog, then create the object.
    DavedKeyboardDialogWindow keyboard("file:///k.html", request);
    Module module(QUOLT_DIALOGS_PLUGIN, false);
    state().dialogs[7] = &keyboard;
    ASSERT_EQ(JSP_OBJECT_OK, module.createObject());
    jsplugin_value result;
    EXPECT_EQ(JSP_CALL_NO_VALUE, module.call("textEntered", {text("ab")}, result));
    EXPECT_EQ(1, result.u.boolean);
    // A number is not turned into text. The call fails, and the list below shows that nothing was
    // typed for it.
    EXPECT_EQ(JSP_CALL_ERROR, module.call("textEntered", {number(1)}, result));
    EXPECT_EQ(std::vector<std::string>{"textEntered ab"}, state().calls);
    ASSERT_EQ(JSP_CALL_VALUE, module.call("getIMERect", {}, result));
    // The rectangle comes from the request the keyboard was opened with, in the order x, y, width,
    // height. Four different numbers make a swapped pair show.
    EXPECT_EQ(40.0, Module::property(result, "x", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_EQ(300.0, Module::property(result, "y", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_EQ(400.0, Module::property(result, "width", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_EQ(32.0, Module::property(result, "height", JSP_GET_VALUE_CACHE).u.number);
    EXPECT_EQ(JSP_CALL_ERROR, module.call("getIMERect", {number(1)}, result));
}

TEST(BrowserPlugins, aDialogObjectNeedsItsWindowsDialog) {
    {
        Module module(QUOLT_DIALOGS_PLUGIN, false);
        // No dialog is entered for the window, so the object cannot be made, although the page
        // itself has access.
        EXPECT_EQ(JSP_OBJECT_ERROR, module.createObject());
    }
    {
        fakebrowser::TestDialog dialog(DavedDialogWindow::DIALOG_GENERIC, 1);
        Module module(QUOLT_DIALOGS_PLUGIN, false);
        state().dialogs[7] = &dialog;
        // A dialog exists this time, but the window has no usable identifier, so it cannot be
        // found and creation fails in the same way.
        state().windowIdentifier = -1;
        EXPECT_EQ(JSP_OBJECT_ERROR, module.createObject());
    }
}

}  // namespace
