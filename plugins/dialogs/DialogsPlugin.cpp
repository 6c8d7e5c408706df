// The dialog plug-in ("application/browser-dialog-plugin", the browser's own pages only): the
// page of a browser dialog window reads the dialog's title, message, origin, buttons and inputs
// and sends the viewer's answer back. The dialog is the one the receiver registered for the
// window the object lives in; it is looked up again on every call, so that an object whose dialog
// has meanwhile been closed answers like one without a dialog instead of reaching a deleted one.
#include "daved/DavedDialogWindowManager.h"
#include "daved/DavedKeyboardDialogWindow.h"
#include "plugins/PluginSupport.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

namespace {

jsplugin_callbacks* daved_callbacks = nullptr;
const char* const global_names[] = {nullptr};
const char* const object_types[] = {"application/browser-dialog-plugin", nullptr};

const int g_buttons[8] = {1, 2, 4, 8, 128, 256, 512, 1024};
const char* const g_button_names[8] = {"OK", "Cancel", "Open", "Save", "Yes", "Install", "Delete", "No"};

struct Record {
    int identifier = 0;
    DavedDialogWindow* window = nullptr;
};

void say(const char* text) {
    std::printf("BrowserDialogPlugin, %s\n", text);
    std::fflush(stdout);
}

// The dialog objects alive. A page chooses the object a method is called on
// ("buttonPressed.call(button, 1)"): only these hold a record in their private word.
std::set<jsplugin_obj*>& dialogObjects() {
    static std::set<jsplugin_obj*> alive;
    return alive;
}

// The dialog of the object's window, while it is still registered.
DavedDialogWindow* dialogOf(jsplugin_obj* obj) {
    Record* record = obj && dialogObjects().count(obj) ? static_cast<Record*>(obj->plugin_private) : nullptr;
    if (!record) return nullptr;
    DavedDialogWindow* window = DavedDialogWindowManager::getInstance()->getDavedDialogWindow(record->identifier);
    if (window != record->window) return nullptr;
    return window;
}

DavedKeyboardDialogWindow* keyboardOf(DavedDialogWindow* window) {
    return window && window->getDialogType() == DavedDialogWindow::DIALOG_KEYBOARD ? static_cast<DavedKeyboardDialogWindow*>(window)
                                                                                  : nullptr;
}

int buttonCount(DavedDialogWindow* window) {
    int count = 0;
    uint16_t mask = window->getButtonMask();
    for (int bit : g_buttons)
        if (mask & bit) ++count;
    return count;
}

// --- Result objects ------------------------------------------------------------------------------

int buttonGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    intptr_t position = reinterpret_cast<intptr_t>(obj->plugin_private);
    if (position < 0 || position > 7) return JSP_GET_ERROR;
    if (std::strcmp(name, "name") == 0) return plugins::textValue(result, g_button_names[position]);
    if (std::strcmp(name, "value") == 0) return plugins::numberValue(result, g_buttons[position], JSP_GET_VALUE);
    return JSP_GET_NOTFOUND;
}

// An input's copy: the dialog's record may go with its dialog while the page still holds the object.
struct Input {
    int type = DavedDialogWindow::INPUT_TEXT;
    char* name = nullptr;
    char* value = nullptr;
};

int inputGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    Input* input = static_cast<Input*>(obj->plugin_private);
    if (!input) return JSP_GET_ERROR;
    if (std::strcmp(name, "name") == 0) return plugins::textValue(result, input->name ? input->name : "");
    if (std::strcmp(name, "value") == 0) return plugins::textValue(result, input->value ? input->value : "");
    if (std::strcmp(name, "type") == 0) return plugins::textValue(result, input->type == DavedDialogWindow::INPUT_PASSWORD ? "password" : "text");
    return JSP_GET_NOTFOUND;
}

char* copyText(const char* text) {
    if (!text) return nullptr;
    size_t length = std::strlen(text);
    char* copy = new (std::nothrow) char[length + 1];
    if (copy) std::memcpy(copy, text, length + 1);
    return copy;
}

void freeInput(Input* input) {
    if (!input) return;
    delete[] input->name;
    delete[] input->value;
    delete input;
}

int inputDestructor(jsplugin_obj* obj) {
    freeInput(static_cast<Input*>(obj->plugin_private));
    obj->plugin_private = nullptr;
    return 1;
}

int rectGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    GOGI_Rect* rect = static_cast<GOGI_Rect*>(obj->plugin_private);
    if (!rect) return JSP_GET_ERROR;
    if (std::strcmp(name, "x") == 0) return plugins::numberValue(result, rect->x);
    if (std::strcmp(name, "y") == 0) return plugins::numberValue(result, rect->y);
    if (std::strcmp(name, "width") == 0) return plugins::numberValue(result, rect->width);
    if (std::strcmp(name, "height") == 0) return plugins::numberValue(result, rect->height);
    return JSP_GET_NOTFOUND;
}

int rectDestructor(jsplugin_obj* obj) {
    delete static_cast<GOGI_Rect*>(obj->plugin_private);
    obj->plugin_private = nullptr;
    return 1;
}

// --- Methods -------------------------------------------------------------------------------------

// A text, null or undefined argument: its text or none; false for another type.
bool optionalText(const jsplugin_value& value, const char*& text) {
    if (value.type == JSP_TYPE_NULL || value.type == JSP_TYPE_UNDEFINED) {
        text = nullptr;
        return true;
    }
    if (value.type != JSP_TYPE_STRING) return false;
    text = value.u.string;
    return true;
}

int buttonPressedFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long button = 0;
    if (argc < 1 || argc > 3 || !argv || !plugins::integerArgument(argv[0], INT_MIN, INT_MAX, button)) return plugins::nullValue(result, JSP_CALL_ERROR);
    const char* texts[2] = {nullptr, nullptr};
    for (int i = 1; i < argc; ++i)
        if (!optionalText(argv[i], texts[i - 1])) {
            say("buttonPressedFunction -> This type of parameter is not supported ! ");
            return plugins::nullValue(result, JSP_CALL_ERROR);
        }
    DavedDialogWindow* window = dialogOf(self);
    // One bit of the eight buttons, and one the dialog shows.
    bool known = false;
    for (int bit : g_buttons) known = known || bit == button;
    if (!window || !known || !(window->getButtonMask() & button)) {
        std::printf("BrowserDialogPlugin, invalid button (%d). \n", int(button));
        std::fflush(stdout);
        return plugins::booleanValue(result, false, JSP_CALL_NO_VALUE);
    }
    window->sendResult(int(button), texts[0], texts[1]);
    return plugins::booleanValue(result, true, JSP_CALL_NO_VALUE);
}

int closeFunction(jsplugin_obj* self, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    DavedDialogWindow* window = dialogOf(self);
    return plugins::booleanValue(result, window && DavedDialogWindowManager::getInstance()->destroyDialogWindow(window), JSP_CALL_NO_VALUE);
}

int textEnteredFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (!plugins::oneText(argc, argv)) return plugins::booleanValue(result, false, JSP_CALL_ERROR);
    DavedKeyboardDialogWindow* keyboard = keyboardOf(dialogOf(self));
    return plugins::booleanValue(result, keyboard && keyboard->textEntered(argv[0].u.string), JSP_CALL_NO_VALUE);
}

int getIMERectFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value*, jsplugin_value* result) {
    if (argc != 0) {
        say("getIMERect wrong arguments.");
        return JSP_CALL_ERROR;
    }
    DavedKeyboardDialogWindow* keyboard = keyboardOf(dialogOf(self));
    const GOGI_Rect* field = keyboard ? keyboard->getInputRect() : nullptr;
    if (!field) {
        std::printf("BrowserDialogPlugin, unexpected error line:%d.\n", 421);
        std::fflush(stdout);
        return JSP_CALL_ERROR;
    }
    // A copy: the page may keep the object longer than the dialog lives.
    GOGI_Rect* rect = new (std::nothrow) GOGI_Rect(*field);
    jsplugin_obj* object = rect ? plugins::resultObject(daved_callbacks, self, rectGetter, rectDestructor, rect) : nullptr;
    if (!object) {
        delete rect;
        say("could not create rect object.");
        return JSP_CALL_NOMEM;
    }
    return plugins::objectValue(result, object);
}

int getButtonCountFunction(jsplugin_obj* self, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    DavedDialogWindow* window = dialogOf(self);
    return plugins::numberValue(result, window ? buttonCount(window) : 0, JSP_CALL_VALUE);
}

int getButtonInfoFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    long index = -1;
    if (!plugins::oneNumber(argc, argv)) return JSP_CALL_ERROR;
    if (!plugins::integerArgument(argv[0], 0, 7, index)) {
        say("getButtonInfo index out of bounds.");
        return JSP_CALL_ERROR;
    }
    DavedDialogWindow* window = dialogOf(self);
    uint16_t mask = window ? window->getButtonMask() : 0;
    int chosen = -1;
    for (int position = 0, count = 0; position < 8 && chosen < 0; ++position)
        if (mask & g_buttons[position]) {
            if (count == index) chosen = position;
            ++count;
        }
    if (chosen < 0) {
        say("invalid button.");
        return JSP_CALL_ERROR;
    }
    jsplugin_obj* object = plugins::resultObject(daved_callbacks, self, buttonGetter, nullptr, reinterpret_cast<void*>(intptr_t(chosen)));
    if (!object) {
        say("could not create button info object.");
        return JSP_CALL_NOMEM;
    }
    return plugins::objectValue(result, object);
}

int getInputCountFunction(jsplugin_obj* self, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    DavedDialogWindow* window = dialogOf(self);
    return plugins::numberValue(result, window ? window->getInputCount() : 0, JSP_CALL_VALUE);
}

int getInputInfoFunction(jsplugin_obj* self, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (!plugins::oneNumber(argc, argv)) {
        say("getInputInfo wrong arguments.");
        return JSP_CALL_ERROR;
    }
    DavedDialogWindow* window = dialogOf(self);
    long index = -1;
    if (!window || !plugins::integerArgument(argv[0], 0, long(window->getInputCount()) - 1, index)) {
        say("getInputInfo index out of bounds.");
        return JSP_CALL_ERROR;
    }
    const DavedDialogInputInfo* info = window->getInputInfo(int(index));
    if (!info) {
        say("getInputInfo unexpected error.");
        return JSP_CALL_ERROR;
    }
    Input* input = new (std::nothrow) Input;
    if (input) {
        input->type = info->type;
        input->name = copyText(info->name);
        input->value = copyText(info->value);
    }
    jsplugin_obj* object = input ? plugins::resultObject(daved_callbacks, self, inputGetter, inputDestructor, input) : nullptr;
    if (!object) {
        freeInput(input);
        say("could not create input info object.");
        return JSP_CALL_NOMEM;
    }
    return plugins::objectValue(result, object);
}

const plugins::Method kMethods[] = {
    {"buttonPressed", buttonPressedFunction},   {"close", closeFunction},
    {"textEntered", textEnteredFunction},       {"getIMERect", getIMERectFunction},
    {"getButtonCount", getButtonCountFunction}, {"getButtonInfo", getButtonInfoFunction},
    {"getInputCount", getInputCountFunction},   {"getInputInfo", getInputInfoFunction},
};

const char* orEmpty(const char* text) { return text ? text : ""; }

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    bool title = std::strcmp(name, "title") == 0, message = std::strcmp(name, "message") == 0, origin = std::strcmp(name, "origin") == 0;
    if (title || message || origin) {
        DavedDialogWindow* window = dialogOf(obj);
        if (!window) return plugins::textValue(result, "");
        return plugins::textValue(result, orEmpty(title ? window->getTitle() : message ? window->getMessage() : window->getOrigin()));
    }
    return plugins::methodOfTable(daved_callbacks, kMethods, obj, name, result);
}

int destructor(jsplugin_obj* obj) {
    dialogObjects().erase(obj);
    delete static_cast<Record*>(obj->plugin_private);
    obj->plugin_private = nullptr;
    return 1;
}

int HandleObject(jsplugin_obj*, jsplugin_obj* obj, int, jsplugin_attr*, jsplugin_getter* get, jsplugin_setter* set,
                 jsplugin_destructor* destroy, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    Record* record = new (std::nothrow) Record;
    if (!record) return JSP_OBJECT_ERROR;
    obj->plugin_private = record;
    if (!daved_callbacks || !daved_callbacks->get_window_identifier ||
        daved_callbacks->get_window_identifier(obj, &record->identifier) != JSP_CALLBACK_OK) {
        std::puts("BrowserDialogPlugin error, could not get window identifier !");
        std::fflush(stdout);
        destructor(obj);
        return JSP_OBJECT_ERROR;
    }
    record->window = DavedDialogWindowManager::getInstance()->getDavedDialogWindow(record->identifier);
    if (!record->window) {
        std::puts("BrowserDialogPlugin error, could not get window data !");
        std::fflush(stdout);
        destructor(obj);
        return JSP_OBJECT_ERROR;
    }
    dialogObjects().insert(obj);
    *get = getter;
    *set = plugins::noWritableProperties;
    *destroy = destructor;
    *inserted = plugins::nothing;
    *removed = plugins::nothing;
    return JSP_OBJECT_OK;
}

jsplugin_cap cap = {global_names, object_types, nullptr, nullptr, nullptr, nullptr, HandleObject, plugins::allowFilePagesOnly, nullptr};

}  // namespace

QUOLT_PLUGIN_CAPABILITIES_ENTRY
