// The open internet browser as the plug-in tests give it: the receiver's functions the plug-ins
// bind (daved/PluginExports.h and the dialog classes), exported by the test program over a small
// state of its own, and the engine's call-back table.
#ifndef TESTS_PLUGINS_BROWSER_FAKEBROWSER_H
#define TESTS_PLUGINS_BROWSER_FAKEBROWSER_H

#include "daved/DavedKeyboardDialogWindow.h"
#include "daved/PluginExports.h"
#include "platform/browser/engine/jsplugin.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fakebrowser {

struct Node {
    std::string url, title, thumbnail;
    int kind = GOGI_BOOKMARK_PAGE;
    long created = 0;
    std::vector<std::unique_ptr<Node>> children;
    Node* parent = nullptr;
};

struct HistoryEntry {
    std::string url, title;
    long accessed = 0;
    long popularity = 0;
};

// A page function call made through entry 4.
struct PageCall {
    jsplugin_obj* self;
    jsplugin_obj* function;
    std::vector<jsplugin_value> arguments;
    std::vector<std::string> texts;  // copies of the string arguments
};

// An object made through entry 1.
struct Made {
    jsplugin_obj obj = {nullptr};
    jsplugin_getter getter = nullptr;
    jsplugin_destructor destructor = nullptr;
};

struct State {
    bool open = true;  // an open internet browser exists
    std::string currentUrl = "http://example.test/page";
    std::string currentTitle = "Page";
    Node root;
    std::vector<HistoryEntry> history;
    int historyReads = 0;
    std::vector<std::string> calls;  // the receiver functions called (with their argument)
    std::map<jsplugin_obj*, DavedInternetBrowserCallbacks> registered;
    std::vector<PageCall> pageCalls;
    std::vector<jsplugin_obj*> marked;
    std::vector<std::unique_ptr<Made>> made;
    jsplugin_function lastFunction = nullptr;
    int zoom = 100;
    std::vector<std::string> suggestions;
    int windowIdentifier = 7;
    std::map<long, DavedDialogWindow*> dialogs;
    std::vector<DavedDialogWindow*> destroyed;
    std::string lastRequestedFile;
};

State& state();
void reset();
jsplugin_callbacks* engineCallbacks();
// The made object of an answer, or null.
Made* madeOf(const jsplugin_value& value);
// Runs the destructors of the made objects still alive (as the engine does when the page goes).
void releaseMade();

// A dialog of the tests: the engine's answers recorded.
class TestDialog : public DavedDialogWindow {
public:
    TestDialog(DavedDialogType type, uint16_t mask) : DavedDialogWindow(type, nullptr), mask(mask) {}
    const char* getTitle() override { return title; }
    const char* getMessage() override { return message; }
    const char* getOrigin() override { return origin; }
    uint16_t getButtonMask() override { return mask; }
    void sendResult(int button, const char* text1, const char* text2) override {
        results.push_back(std::to_string(button) + "|" + (text1 ? text1 : "<null>") + "|" + (text2 ? text2 : "<null>"));
    }
    int getInputCount() override { return int(inputs.size()); }
    const DavedDialogInputInfo* getInputInfo(int index) override {
        return index >= 0 && index < int(inputs.size()) ? &inputs[size_t(index)] : nullptr;
    }
    const char* title = nullptr;
    const char* message = nullptr;
    const char* origin = nullptr;
    uint16_t mask;
    std::vector<DavedDialogInputInfo> inputs;
    std::vector<std::string> results;
};

}  // namespace fakebrowser

#endif
