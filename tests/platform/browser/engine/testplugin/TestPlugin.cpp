// A plug-in for the engine's tests, of type "application/x-quolt-test", open to file: pages only:
//   name            "quolt" (read only: writing it answers 0)
//   count           a number, read and written
//   add(a, b)       a + b; no numbers: call code 0 (undefined)
//   echo(text)      the text
//   onevent         a page function kept (marked by the tracer while kept); null forgets it
//   fire(text)      calls the kept function with text and count
//   window          the window's identifier
//   item()          a new object whose "value" is count
//   kept            a page function kept without telling the tracer (the host may drop it)
//   callKept()      calls the kept function: true when the host took the call
// Its destructor appends "destroyed" to QUOLT_ROOT/test-plugin.log.
#include "platform/browser/engine/jsplugin.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Exports one entry point that stores the host's callback table and hands back a static capability
// record, through which the host reaches everything else. For an accepted object, handleObject
// attaches per-element state and installs the getter, setter and destructor. Method names read
// through the getter become function objects, made by the host around the plain functions here.
// Those functions leave their object parameters unnamed and, where they need an element, find it
// through s_current, so the property has to be read before the method is called.
jsplugin_callbacks* s_callbacks = nullptr;
const char* const s_globalNames[] = {nullptr};
const char* const s_objectTypes[] = {"application/x-quolt-test", nullptr};

// One per element, owned by its plugin_private: made in handleObject and deleted in destructor.
// Objects made by item() hold a plain double there instead, so of() must not be used on them.
struct Private {
    double count = 0;
    // Not owned: the function belongs to the host, and tracer has to mark it for as long as it is
    // stored here.
    jsplugin_obj* onevent = nullptr;
    // Backs the string echo returns, which must outlive the call; the next echo on the same
    // element overwrites it.
    char text[256] = {0};
};

Private* of(jsplugin_obj* obj) { return static_cast<Private*>(obj->plugin_private); }

int add(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (argc != 2 || argv[0].type != JSP_TYPE_NUMBER || argv[1].type != JSP_TYPE_NUMBER) return JSP_CALL_ERROR;
    result->type = JSP_TYPE_NUMBER;
    result->u.number = argv[0].u.number + argv[1].u.number;
    return JSP_CALL_VALUE;
}

// Set on every getter call, whatever the name, and never by the setter. After reading echo on one
// element and then count on another, calling that echo writes into the second element's text.
jsplugin_obj* s_current = nullptr;  // the element object of the last getter

int echo(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (argc != 1 || argv[0].type != JSP_TYPE_STRING || !s_current) return JSP_CALL_ERROR;
    // Cuts longer text to 255 characters plus the terminator, so a 300-character argument comes
    // back shortened.
    std::snprintf(of(s_current)->text, sizeof of(s_current)->text, "%s", argv[0].u.string);
    result->type = JSP_TYPE_STRING;
    result->u.string = of(s_current)->text;
    return JSP_CALL_VALUE;
}

// With count at 5, fire("go") calls the kept function with "go" and 5; count is read at the time
// of the call, not when onevent was set.
int fire(jsplugin_obj*, jsplugin_obj*, int argc, jsplugin_value* argv, jsplugin_value* result) {
    if (argc != 1 || argv[0].type != JSP_TYPE_STRING || !s_current) return JSP_CALL_ERROR;
    Private* p = of(s_current);
    result->type = JSP_TYPE_BOOLEAN;
    result->u.boolean = 0;
    if (!p->onevent) return JSP_CALL_NO_VALUE;
    jsplugin_value arguments[2];
    arguments[0].type = JSP_TYPE_STRING;
    arguments[0].u.string = argv[0].u.string;
    arguments[1].type = JSP_TYPE_NUMBER;
    arguments[1].u.number = p->count;
    result->u.boolean = s_callbacks->call_function(s_current, nullptr, p->onevent, 2, arguments, nullptr, nullptr) == JSP_CALLBACK_OK;
    return JSP_CALL_NO_VALUE;
}

// One slot shared by all elements, deliberately left out of tracer, so the host may drop the
// function while this pointer still holds its address.
jsplugin_obj* s_kept = nullptr;

int callKept(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    result->type = JSP_TYPE_BOOLEAN;
    // Hands the host the pointer without looking at it; the answer is true only if the host
    // returns JSP_CALLBACK_OK.
    result->u.boolean = s_callbacks->call_function(nullptr, nullptr, s_kept, 0, nullptr, nullptr, nullptr) == JSP_CALLBACK_OK;
    return JSP_CALL_VALUE;
}

int itemGetter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    if (std::strcmp(name, "value") != 0) return JSP_GET_NOTFOUND;
    result->type = JSP_TYPE_NUMBER;
    result->u.number = *static_cast<double*>(obj->plugin_private);
    return JSP_GET_VALUE;
}

int itemDestructor(jsplugin_obj* obj) {
    delete static_cast<double*>(obj->plugin_private);
    return 1;
}

int item(jsplugin_obj*, jsplugin_obj*, int, jsplugin_value*, jsplugin_value* result) {
    if (!s_current) return JSP_CALL_ERROR;
    jsplugin_obj* made = nullptr;
    if (s_callbacks->create_object(s_current, itemGetter, nullptr, itemDestructor, nullptr, &made) < 0) return JSP_CALL_NOMEM;
    // A copy of count at this moment: an item made at 5 still answers 5 after count becomes 7.
    // itemDestructor frees it.
    made->plugin_private = new double(of(s_current)->count);
    result->type = JSP_TYPE_NATIVE_OBJECT;
    result->u.object = made;
    return JSP_CALL_VALUE;
}

// Wraps a plain function in a host function object. The result is marked cacheable, unlike that of
// count, which can change between reads.
int method(jsplugin_obj* obj, jsplugin_function call, jsplugin_value* result) {
    jsplugin_obj* function = nullptr;
    if (s_callbacks->create_function(obj, nullptr, nullptr, call, nullptr, "", nullptr, nullptr, &function) < 0) return JSP_GET_ERROR;
    result->type = JSP_TYPE_NATIVE_OBJECT;
    result->u.object = function;
    return JSP_GET_VALUE_CACHE;
}

int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    s_current = obj;
    std::string n = name;
    if (n == "name") {
        result->type = JSP_TYPE_STRING;
        result->u.string = "quolt";
        return JSP_GET_VALUE;
    }
    if (n == "count") {
        result->type = JSP_TYPE_NUMBER;
        result->u.number = of(obj)->count;
        return JSP_GET_VALUE;
    }
    if (n == "window") {
        int id = 0;
        if (s_callbacks->get_window_identifier(obj, &id) != JSP_CALLBACK_OK) return JSP_GET_ERROR;
        result->type = JSP_TYPE_NUMBER;
        result->u.number = id;
        return JSP_GET_VALUE;
    }
    if (n == "add") return method(obj, add, result);
    if (n == "echo") return method(obj, echo, result);
    if (n == "fire") return method(obj, fire, result);
    if (n == "item") return method(obj, item, result);
    if (n == "callKept") return method(obj, callKept, result);
    return JSP_GET_NOTFOUND;
}

int setter(jsplugin_obj* obj, const char* name, jsplugin_value* value) {
    std::string n = name;
    if (n == "count") {
        if (value->type != JSP_TYPE_NUMBER) return JSP_PUT_ERROR;
        of(obj)->count = value->u.number;
        return JSP_PUT_OK;
    }
    if (n == "onevent") {
        // Null clears the slot, whereas any other non-object is an error and leaves the earlier
        // function in place.
        if (value->type == JSP_TYPE_NULL) {
            of(obj)->onevent = nullptr;
            return JSP_PUT_OK;
        }
        if (value->type != JSP_TYPE_OBJECT) return JSP_PUT_ERROR;
        of(obj)->onevent = value->u.object;
        return JSP_PUT_OK;
    }
    if (n == "kept") {
        // Unlike onevent, every non-object value clears the slot and still answers OK.
        s_kept = value->type == JSP_TYPE_OBJECT ? value->u.object : nullptr;
        return JSP_PUT_OK;
    }
    // Answers an error rather than not found, because the property exists but cannot be written.
    if (n == "name") return JSP_PUT_ERROR;
    return JSP_PUT_NOTFOUND;
}

int tracer(jsplugin_obj* obj) {
    // Keeps the page function alive while onevent refers to it. The first test covers state that
    // destructor has already set to null.
    if (of(obj) && of(obj)->onevent) s_callbacks->gcmark(of(obj)->onevent);
    return 0;
}

int destructor(jsplugin_obj* obj) {
    delete of(obj);
    obj->plugin_private = nullptr;
    if (const char* root = std::getenv("QUOLT_ROOT")) {
        // Append mode gives one line per destroyed element, which lets a test count them; items
        // use itemDestructor and leave no line.
        if (FILE* log = std::fopen((std::string(root) + "/test-plugin.log").c_str(), "a")) {
            std::fputs("destroyed\n", log);
            std::fclose(log);
        }
    }
    return 1;
}

void nothing(jsplugin_obj*) {}

int handleObject(jsplugin_obj*, jsplugin_obj* obj, int, jsplugin_attr*, jsplugin_getter* g, jsplugin_setter* s,
                 jsplugin_destructor* d, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    // Set before returning, since getter and setter use the state without a null check.
    obj->plugin_private = new Private;
    *g = getter;
    *s = setter;
    *d = destructor;
    *inserted = nothing;
    *removed = nothing;
    return JSP_OBJECT_OK;
}

// An exact, case-sensitive match on the protocol; the other two arguments play no part.
int allowAccess(const char* protocol, const char*, int) { return std::strcmp(protocol, "file") == 0; }

jsplugin_cap s_cap = {s_globalNames, s_objectTypes, nullptr, nullptr, nullptr, nullptr, handleObject, allowAccess, tracer};

}  // namespace

// C linkage and default visibility keep the symbol findable by its plain name in the built
// library.
extern "C" __attribute__((visibility("default"))) int jsplugin_capabilities(jsplugin_cap** result, jsplugin_callbacks* callbacks) {
    // Has to be stored before other functions here run, as they call through it unchecked.
    s_callbacks = callbacks;
    *result = &s_cap;
    return 0;
}
