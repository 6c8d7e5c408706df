// The receiver's side of the browser plug-ins as the tests give it: see FakeBrowser.h.
#include "tests/plugins/browser/FakeBrowser.h"

#include "daved/DavedDialogWindowManager.h"

#include <cstring>

using fakebrowser::Node;
using fakebrowser::state;

namespace fakebrowser {

// Answers the plug-ins' calls into the receiver and the engine from one static State, and records
// them there for the tests to check. A test calls reset(), fills in bookmarks, history or dialogs,
// lets a page or plug-in run, and then reads calls, pageCalls or destroyed. The open flag decides
// whether most browser functions succeed. Bookmark handles are the addresses of Nodes in the tree
// under root, and objects made for the engine stay in made until releaseMade() runs their
// destructors.
State& state() {
    static State s;
    return s;
}

// Rebuilds the State in its own storage, so references from state() keep pointing at the live
// object. The root must be made a folder again: a Node starts as a page, and addBookmarkItem()
// refuses a page as parent.
void reset() {
    // The plug-ins' destructors have to run first, while the State they may reach through the
    // receiver's functions still exists.
    releaseMade();
    state().~State();
    new (&state()) State();
    state().root.kind = GOGI_BOOKMARK_FOLDER;
}

namespace {

// Keeps the native function in lastFunction for a test to call directly. The destructor argument
// is dropped, so releaseMade() frees this object without calling back.
int createFunction(jsplugin_obj*, jsplugin_getter, jsplugin_setter, jsplugin_function call, jsplugin_function, const char*,
                   jsplugin_destructor, jsplugin_gc_trace, jsplugin_obj** result) {
    state().made.emplace_back(new Made);
    state().lastFunction = call;
    *result = &state().made.back()->obj;
    return 0;
}

int createObject(jsplugin_obj*, jsplugin_getter getter, jsplugin_setter, jsplugin_destructor destructor, jsplugin_gc_trace,
                 jsplugin_obj** result) {
    // Each Made has its own allocation, so the obj address handed out stays valid when the vector
    // grows.
    state().made.emplace_back(new Made);
    state().made.back()->getter = getter;
    state().made.back()->destructor = destructor;
    *result = &state().made.back()->obj;
    return 0;
}

// Records the page call without running anything, and writes no result value.
int callFunction(jsplugin_obj* self, jsplugin_obj*, jsplugin_obj* function, int argc, jsplugin_value* argv, void*, void*) {
    PageCall call{self, function, {}, {}};
    for (int i = 0; i < argc; ++i) {
        call.arguments.push_back(argv[i]);
        // The string is copied because the argument's pointer may not outlive the call. Other
        // types add an empty text, which keeps texts[i] matched to arguments[i].
        call.texts.push_back(argv[i].type == JSP_TYPE_STRING ? argv[i].u.string : "");
    }
    state().pageCalls.push_back(call);
    return JSP_CALLBACK_OK;
}

int windowIdentifier(jsplugin_obj*, int* identifier) {
    // A test sets a negative identifier to make the lookup fail; 0 still counts as a valid one.
    if (state().windowIdentifier < 0) return JSP_CALLBACK_ERROR;
    *identifier = state().windowIdentifier;
    return JSP_CALLBACK_OK;
}

int gcmark(jsplugin_obj* obj) {
    state().marked.push_back(obj);
    return 0;
}

}  // namespace

// The table is filled by position: createObject is entry 1, callFunction entry 4, windowIdentifier
// entry 11 and gcmark entry 14, counted from 0. An entry added or dropped in between would shift
// the later ones. The null entries must not be called.
jsplugin_callbacks* engineCallbacks() {
    static jsplugin_callbacks callbacks = {createFunction, createObject, nullptr, nullptr, callFunction, nullptr, nullptr, nullptr,
                                           nullptr,        nullptr,      nullptr, windowIdentifier, nullptr, nullptr, gcmark};
    return &callbacks;
}

// Finds the object by address, so an object made elsewhere gives null, as does a value of another
// type. The pointer is good until releaseMade().
Made* madeOf(const jsplugin_value& value) {
    if (value.type != JSP_TYPE_NATIVE_OBJECT) return nullptr;
    for (auto& made : state().made)
        if (&made->obj == value.u.object) return made.get();
    return nullptr;
}

void releaseMade() {
    for (auto& made : state().made)
        if (made->destructor) {
            // Runs while the Made is still allocated, as the destructor gets its obj. It must not
            // create another object, since growing the vector would break this loop.
            made->destructor(&made->obj);
            made->destructor = nullptr;
        }
    state().made.clear();
}

}  // namespace fakebrowser

namespace {

// The handle is the Node's own address in another type, so only handles that came from itemOf()
// may be passed back.
Node* nodeOf(BookmarkItem* item) { return reinterpret_cast<Node*>(item); }
BookmarkItem* itemOf(Node* node) { return reinterpret_cast<BookmarkItem*>(node); }

// Records the call before looking at open, so a test also sees calls that a closed browser
// refused.
bool called(const std::string& what) {
    state().calls.push_back(what);
    return state().open;
}

}  // namespace

bool DavedInternetBrowserInterface_registerCallbacks(jsplugin_obj* obj, DavedInternetBrowserCallbacks& callbacks) {
    // A second registration of the same object is refused and the first call-backs stay.
    if (!state().open || state().registered.count(obj)) return false;
    state().registered[obj] = callbacks;
    return true;
}
bool DavedInternetBrowserInterface_unregisterCallbacks(jsplugin_obj* obj) { return state().registered.erase(obj) == 1; }
bool DavedInternetBrowserInterface_OpenURL(const char* url) { return called(std::string("OpenURL ") + url); }
bool DavedInternetBrowserInterface_Stop() { return called("Stop"); }
bool DavedInternetBrowserInterface_Back() { return called("Back"); }
bool DavedInternetBrowserInterface_Forward() { return called("Forward"); }
bool DavedInternetBrowserInterface_Reload() { return called("Reload"); }
bool DavedInternetBrowserInterface_Exit() { return called("Exit"); }
bool DavedInternetBrowserInterface_OpenAddressEntryDialog() { return called("OpenAddressEntryDialog"); }
bool DavedInternetBrowserInterface_OpenSettingsDialog() { return called("OpenSettingsDialog"); }
const char* DavedInternetBrowserInterface_getLastRequestedFile() {
    // An empty name is answered as null. Otherwise the pointer belongs to the State and lasts
    // until the string changes or reset() runs.
    return state().lastRequestedFile.empty() ? nullptr : state().lastRequestedFile.c_str();
}
// The caller owns the answer: each text and the array itself come from new[]. With no suggestions
// the count is 0 and the answer null.
char** DavedInternetBrowserInterface_GetURLSuggestionsFromHistory(const char* text, int& count) {
    state().calls.push_back(std::string("suggest ") + text);
    count = int(state().suggestions.size());
    if (!count) return nullptr;
    char** texts = new char*[size_t(count)];
    for (int i = 0; i < count; ++i) {
        texts[i] = new char[state().suggestions[size_t(i)].size() + 1];
        std::strcpy(texts[i], state().suggestions[size_t(i)].c_str());
    }
    return texts;
}
bool DavedInternetBrowserInterface_showTooltip() { return called("showTooltip"); }
bool DavedInternetBrowserInterface_hideTooltip() { return called("hideTooltip"); }

bool DavedInternetBrowserInterface_generateBookmarkData(const char* url, GOGI_BookmarkData* data) {
    // Refuses while a file: page is current, whatever url is passed, and leaves data untouched.
    if (!state().open || state().currentUrl.rfind("file://", 0) == 0) return false;
    *data = GOGI_BookmarkData();
    // A null url means the current page. The title is the current page's in both cases, and the
    // pointers borrow the State's strings.
    data->url = url ? url : state().currentUrl.c_str();
    data->title = state().currentTitle.c_str();
    data->kind = GOGI_BOOKMARK_PAGE;
    return true;
}
bool DavedInternetBrowserInterface_generateFolderData(const char* name, GOGI_BookmarkData* data) {
    *data = GOGI_BookmarkData();
    // Borrows the name, which must live until the data has been used; addBookmarkItem() makes the
    // copies.
    data->title = name;
    data->kind = GOGI_BOOKMARK_FOLDER;
    return state().open;
}
// Both kinds of folder can be a parent, a page cannot. Null texts are stored as empty strings,
// which getBookmarkItemData() turns back into null for the url and thumbnail.
bool DavedInternetBrowserInterface_addBookmarkItem(GOGI_BookmarkData* data, BookmarkItem* parent, BookmarkItem** item) {
    if (!state().open || !parent || nodeOf(parent)->kind == GOGI_BOOKMARK_PAGE) return false;
    std::unique_ptr<Node> node(new Node);
    node->url = data->url ? data->url : "";
    node->title = data->title ? data->title : "";
    node->thumbnail = data->thumbnail ? data->thumbnail : "";
    node->kind = data->kind;
    node->created = data->created;
    node->parent = nodeOf(parent);
    *item = itemOf(node.get());
    // The handle was taken before this move, which empties the local pointer but leaves the Node
    // where it is.
    nodeOf(parent)->children.push_back(std::move(node));
    // Told after the node is in the tree, so a call-back that lists the bookmarks finds it. A
    // call-back must not unregister its own object here, as the loop still stands on that entry.
    for (auto& entry : state().registered)
        if (entry.second.bookmarksUpdated) entry.second.bookmarksUpdated(entry.first);
    return true;
}
bool DavedInternetBrowserInterface_removeBookmarkItem(BookmarkItem* item) {
    Node* node = nodeOf(item);
    // The root has no parent and so cannot be removed.
    if (!state().open || !node->parent) return false;
    auto& siblings = node->parent->children;
    for (auto it = siblings.begin(); it != siblings.end(); ++it)
        if (it->get() == node) {
            // The title is read before the erase, which destroys the node and its children;
            // handles to them are dead afterwards.
            state().calls.push_back("remove " + node->title);
            siblings.erase(it);
            return true;
        }
    return false;
}
bool DavedInternetBrowserInterface_getRootBookmarkItem(BookmarkItem** item) {
    *item = state().open ? itemOf(&state().root) : nullptr;
    return state().open;
}
// An empty folder is a success with a null item: the return value tells whether the browser is
// open, not whether an item was found.
bool DavedInternetBrowserInterface_getFirstBookmarkItem(BookmarkItem* folder, BookmarkItem** item) {
    Node* node = nodeOf(folder);
    *item = node->children.empty() ? nullptr : itemOf(node->children.front().get());
    return state().open;
}
bool DavedInternetBrowserInterface_getNextBookmarkItem(BookmarkItem* item, BookmarkItem** next) {
    Node* node = nodeOf(item);
    *next = nullptr;
    if (!node->parent) return state().open;
    auto& siblings = node->parent->children;
    // Stops one short, since the last sibling has no next. With three children i takes 0 and 1, so
    // asking after the third leaves null.
    for (size_t i = 0; i + 1 < siblings.size(); ++i)
        if (siblings[i].get() == node) *next = itemOf(siblings[i + 1].get());
    return state().open;
}
bool DavedInternetBrowserInterface_getBookmarkItemData(BookmarkItem* item, GOGI_BookmarkData* data) {
    Node* node = nodeOf(item);
    *data = GOGI_BookmarkData();
    data->url = node->url.empty() ? nullptr : node->url.c_str();
    data->title = node->title.c_str();
    data->thumbnail = node->thumbnail.empty() ? nullptr : node->thumbnail.c_str();
    data->created = node->created;
    data->kind = node->kind;
    return state().open;
}
bool DavedInternetBrowserInterface_showAddBookmarkDialog() { return called("showAddBookmarkDialog"); }
bool DavedInternetBrowserInterface_showBookmarkDialog() { return called("showBookmarkDialog"); }
bool DavedInternetBrowserInterface_showAddSpeeddialDialog() { return called("showAddSpeeddialDialog"); }
const char* DavedInternetBrowserInterface_getCurrentURL() { return state().open ? state().currentUrl.c_str() : nullptr; }
// Looks at the root's direct children, not inside folders, and wants the exact url.
bool DavedInternetBrowserInterface_isCurrentURLBookmarked() {
    for (auto& child : state().root.children)
        if (child->url == state().currentUrl) return true;
    return false;
}
// Takes the first speed dial folder directly under the root, even when the browser is closed.
bool DavedInternetBrowserInterface_getSpeedDialFolder(BookmarkItem** folder) {
    *folder = nullptr;
    for (auto& child : state().root.children)
        if (child->kind == GOGI_BOOKMARK_SPEEDDIAL_FOLDER) {
            *folder = itemOf(child.get());
            return true;
        }
    return false;
}
bool DavedInternetBrowserInterface_addCurrentPageToSpeedDial(int slot) {
    // The call is recorded before the slot is checked: slot 9 leaves "speeddial 9" in calls and
    // still returns false.
    return called("speeddial " + std::to_string(slot)) && slot >= 0 && slot <= 8;
}
bool DavedInternetBrowserInterface_showHistoryDialog() { return called("showHistoryDialog"); }
int DavedInternetBrowserInterface_getHistoryCount() { return state().open ? int(state().history.size()) : 0; }
bool DavedInternetBrowserInterface_getGlobalHistory(int index, char* url, int* urlLength, char* title, int* titleLength,
                                                    long* lastAccess, long* popularity) {
    // Counts reads past the end too, so a test can see how often the history was asked.
    ++state().historyReads;
    if (index < 0 || index >= int(state().history.size())) return false;
    const fakebrowser::HistoryEntry& entry = state().history[size_t(index)];
    // The length is the buffer's size on entry: 5 leaves room for four characters and the ending
    // zero. It is not updated with the length written.
    std::snprintf(url, size_t(*urlLength), "%s", entry.url.c_str());
    std::snprintf(title, size_t(*titleLength), "%s", entry.title.c_str());
    *lastAccess = entry.accessed;
    *popularity = entry.popularity;
    return true;
}
bool DavedInternetBrowserInterface_clearHistory() { return called("clearHistory"); }
bool DavedInternetBrowserInterface_clearCookies() { return called("clearCookies"); }
bool DavedInternetBrowserInterface_clearAllBrowserData() { return called("clearAllBrowserData"); }
bool DavedInternetBrowserInterface_setZoom(int step) {
    state().calls.push_back("setZoom " + std::to_string(step));
    // Step 0 goes back to 100, others add to the current zoom. From 100 a step of 400 gives 500
    // and is accepted; a further 10 would give 510, is refused and leaves 500.
    int zoom = step == 0 ? 100 : state().zoom + step;
    if (!state().open || zoom < 10 || zoom > 500) return false;
    state().zoom = zoom;
    return true;
}
bool DavedInternetBrowserInterface_showZoomDialog() { return called("showZoomDialog"); }
bool DavedInternetBrowserInterface_openVirtualKeyboard(bool native) {
    // The status is 1 for the native keyboard, 2 for the other and 0 once closed. It is recorded
    // whether or not the browser is open.
    state().calls.push_back(std::string("keyboard_open_status:") + (native ? "1" : "2"));
    return true;
}
bool DavedInternetBrowserInterface_closeVirtualKeyboard() {
    state().calls.push_back("keyboard_open_status:0");
    return true;
}
bool DavedInternetBrowserInterface_isLastKeySentFromRC() { return called("isLastKeySentFromRC"); }

// --- The dialog classes' functions the dialog plug-in binds -------------------------------------

DavedDialogWindow::DavedDialogWindow(DavedDialogType type, const char*) : m_window(nullptr), m_identifier(0), m_pageUrl(nullptr), m_type(type) {}
DavedDialogWindow::~DavedDialogWindow() {}
// The base class answers as a dialog without texts, buttons or inputs, and drops its result;
// TestDialog overrides these with a test's values.
const char* DavedDialogWindow::getTitle() { return nullptr; }
const char* DavedDialogWindow::getMessage() { return nullptr; }
const char* DavedDialogWindow::getOrigin() { return nullptr; }
uint16_t DavedDialogWindow::getButtonMask() { return 0; }
void DavedDialogWindow::sendResult(int, const char*, const char*) {}
int DavedDialogWindow::getInputCount() { return 0; }
const DavedDialogInputInfo* DavedDialogWindow::getInputInfo(int) { return nullptr; }
DavedDialogWindow::DavedDialogType DavedDialogWindow::getDialogType() { return m_type; }

DavedKeyboardDialogWindow::DavedKeyboardDialogWindow(const char* pageUrl, const GOGI_IMEData& request, GOGI_DavedWindow*)
    : DavedDialogWindow(DIALOG_KEYBOARD, pageUrl), m_request(request), m_text(nullptr), m_format(nullptr), m_input(), m_movesPage(false) {}
DavedKeyboardDialogWindow::~DavedKeyboardDialogWindow() {}
void DavedKeyboardDialogWindow::sendResult(int button, const char* text1, const char*) {
    // The second text is not recorded, and a null first text shows as "<null>". The theme tests
    // read button 1 as OK and 2 as Cancel.
    state().calls.push_back("keyboard result " + std::to_string(button) + " " + (text1 ? text1 : "<null>"));
}
const DavedDialogInputInfo* DavedKeyboardDialogWindow::getInputInfo(int) { return &m_input; }
bool DavedKeyboardDialogWindow::textEntered(const char* text) {
    // Records the field's whole text, not the last key: typing 1 and then 2 gives "textEntered 1"
    // and "textEntered 12".
    state().calls.push_back(std::string("textEntered ") + text);
    return true;
}
const GOGI_Rect* DavedKeyboardDialogWindow::getInputRect() { return &m_request.rect; }

DavedDialogWindowManager* DavedDialogWindowManager::getInstance() {
    static DavedDialogWindowManager* manager = new DavedDialogWindowManager;
    return manager;
}
DavedDialogWindow* DavedDialogWindowManager::getDavedDialogWindow(long identifier) {
    // Dialogs are found by their window's identifier. The map does not own them, so a test clears
    // it before its dialogs go out of scope.
    auto found = state().dialogs.find(identifier);
    return found == state().dialogs.end() ? nullptr : found->second;
}
bool DavedDialogWindowManager::destroyDialogWindow(DavedDialogWindow* dialog) {
    // Only notes the request: the dialog belongs to the test, is not deleted and can still be
    // found by its identifier.
    state().destroyed.push_back(dialog);
    return true;
}
