// What the receiver's browser plug-ins share, header only (a plug-in links no library of the
// receiver; the functions it calls are resolved in the receiver's process when it is loaded).
#ifndef PLUGINS_PLUGINSUPPORT_H
#define PLUGINS_PLUGINSUPPORT_H

#include "daved/PluginExports.h"
#include "daved/PluginValues.h"
#include "platform/browser/engine/jsplugin.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

extern "C" int ZAZ_SoftwareVersion(void);
extern "C" int ZAZ_SoftwareMinorVersion(void);

#define QUOLT_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

namespace plugins {

using pluginvalues::firmwareVersionText;
using pluginvalues::integerArgument;

// The receiver's firmware version text, made on first use.
inline const char* firmwareVersion() {
    static char text[20] = {0};
    if (!text[0]) firmwareVersionText(ZAZ_SoftwareVersion(), ZAZ_SoftwareMinorVersion(), text, int(sizeof text));
    return text;
}

// The receiver's own pages and the customer's portal only.
inline int allowTrustedPages(const char* protocol, const char* host, int) {
    return DavedBrowserPluginInterface_IsTrustedPage(protocol, host) ? 1 : 0;
}

inline void nothing(jsplugin_obj*) {}

inline int destroyNothing(jsplugin_obj*) { return 1; }

inline int noWritableProperties(jsplugin_obj*, const char*, jsplugin_value*) { return JSP_PUT_NOTFOUND; }

inline int textValue(jsplugin_value* result, const char* text, int code = JSP_GET_VALUE) {
    result->type = JSP_TYPE_STRING;
    result->u.string = text;
    return code;
}

inline int numberValue(jsplugin_value* result, double number, int code = JSP_GET_VALUE_CACHE) {
    result->type = JSP_TYPE_NUMBER;
    result->u.number = number;
    return code;
}

inline int booleanValue(jsplugin_value* result, bool value, int code) {
    result->type = JSP_TYPE_BOOLEAN;
    result->u.boolean = value ? 1 : 0;
    return code;
}

inline int objectValue(jsplugin_value* result, jsplugin_obj* object, int code = JSP_CALL_VALUE) {
    result->type = JSP_TYPE_NATIVE_OBJECT;
    result->u.object = object;
    return code;
}

inline int nullValue(jsplugin_value* result, int code = JSP_CALL_VALUE) {
    result->type = JSP_TYPE_NULL;
    return code;
}

// Script values for the arguments of page calls.
inline jsplugin_value numberArgument(double value) {
    jsplugin_value v = {};
    v.type = JSP_TYPE_NUMBER;
    v.u.number = value;
    return v;
}

inline jsplugin_value textArgument(const char* value) {
    jsplugin_value v = {};
    v.type = JSP_TYPE_STRING;
    v.u.string = value;
    return v;
}

// The browser's own user interface pages only (protocol "file"; the engine's plug-in host has
// already checked that a file: page is one of the receiver's).
inline int allowFilePagesOnly(const char* protocol, const char*, int) { return protocol && std::strcmp(protocol, "file") == 0 ? 1 : 0; }

inline int allowEveryPage(const char*, const char*, int) { return 1; }

// Argument checks of the call functions.
inline bool isText(const jsplugin_value& value) { return value.type == JSP_TYPE_STRING && value.u.string; }
inline bool isNumber(const jsplugin_value& value) { return value.type == JSP_TYPE_NUMBER; }
inline bool isPluginObject(const jsplugin_value& value) { return value.type == JSP_TYPE_NATIVE_OBJECT && value.u.object; }
inline bool oneText(int argc, const jsplugin_value* argv) { return argc == 1 && argv && isText(argv[0]); }
inline bool oneNumber(int argc, const jsplugin_value* argv) { return argc == 1 && argv && isNumber(argv[0]); }

// A result object of the plug-in (entry 1) with its own getter and destructor, whose private word
// is datum; null when the engine could not make one.
inline jsplugin_obj* resultObject(jsplugin_callbacks* callbacks, jsplugin_obj* reference, jsplugin_getter getter,
                                  jsplugin_destructor destructor, void* datum) {
    jsplugin_obj* object = nullptr;
    if (!callbacks || !callbacks->create_object ||
        callbacks->create_object(reference, getter, nullptr, destructor, nullptr, &object) < 0 || !object)
        return nullptr;
    object->plugin_private = datum;
    return object;
}

// Calls a page function the plug-in keeps (entry 4) with self as this object; the answer is not
// waited for.
inline void callPage(jsplugin_callbacks* callbacks, jsplugin_obj* self, jsplugin_obj* function, int argc, jsplugin_value* argv) {
    if (!callbacks || !callbacks->call_function || !function) return;
    callbacks->call_function(self, nullptr, function, argc, argc ? argv : nullptr, nullptr, nullptr);
}

// The object of a plug-in that keeps page call-backs in a Record (with the member self, the object
// page calls are made with) and registers callbacks for the receiver's events: the object
// handler's work with the plug-in's getter, setter and destructor, which unregisters the object.
template <typename Record>
int handleCallbackObject(jsplugin_obj* first, jsplugin_obj* obj, DavedInternetBrowserCallbacks callbacks, jsplugin_getter getter,
                         jsplugin_setter setter, jsplugin_destructor destructor, jsplugin_getter* get, jsplugin_setter* set,
                         jsplugin_destructor* destroy, jsplugin_notify* inserted, jsplugin_notify* removed) {
    Record* record = new (std::nothrow) Record;
    if (!record) return JSP_OBJECT_NOMEM;
    // The engine may give no first object: page calls are then made with the object itself.
    record->self = first ? first : obj;
    obj->plugin_private = record;
    if (first) first->plugin_private = record;
    DavedInternetBrowserInterface_registerCallbacks(obj, callbacks);
    *get = getter;
    *set = setter;
    *destroy = destructor;
    *inserted = nothing;
    *removed = nothing;
    return JSP_OBJECT_OK;
}

template <typename Record>
int destroyCallbackObject(jsplugin_obj* obj) {
    DavedInternetBrowserInterface_unregisterCallbacks(obj);
    delete static_cast<Record*>(obj->plugin_private);
    obj->plugin_private = nullptr;
    return 1;
}

inline void markPageFunction(jsplugin_callbacks* callbacks, jsplugin_obj* function) {
    if (callbacks && callbacks->gcmark && function) callbacks->gcmark(function);
}

// A time (seconds since 1970) as its local date "%d-%m-%Y" into text; empty when it cannot be
// converted.
inline const char* localDate(long seconds, char* text, size_t size) {
    std::memset(text, 0, size);
    time_t when = time_t(seconds);
    struct tm local;
    if (!localtime_r(&when, &local) || std::strftime(text, size, "%d-%m-%Y", &local) == 0) text[0] = 0;
    return text;
}


// The object handler of a plug-in without private data.
template <jsplugin_getter Getter, jsplugin_setter Setter>
int handleStatelessObject(jsplugin_obj*, jsplugin_obj* obj, int, jsplugin_attr*, jsplugin_getter* getter, jsplugin_setter* setter,
                          jsplugin_destructor* destructor, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    obj->plugin_private = nullptr;
    *getter = Getter;
    *setter = Setter;
    *destructor = destroyNothing;
    *inserted = nothing;
    *removed = nothing;
    return JSP_OBJECT_OK;
}

// The object handler of a plug-in without private data that leaves the private word alone.
template <jsplugin_getter Getter>
int handleObjectKeepingPrivate(jsplugin_obj*, jsplugin_obj*, int, jsplugin_attr*, jsplugin_getter* getter, jsplugin_setter* setter,
                               jsplugin_destructor* destructor, jsplugin_gc_trace*, jsplugin_notify* inserted, jsplugin_notify* removed) {
    *getter = Getter;
    *setter = noWritableProperties;
    *destructor = destroyNothing;
    *inserted = nothing;
    *removed = nothing;
    return JSP_OBJECT_OK;
}

// A method's read: a new function object whose calls reach call (code 2), 0 when none could be made.
inline int method(jsplugin_callbacks* callbacks, jsplugin_obj* obj, jsplugin_function call, jsplugin_value* result) {
    jsplugin_obj* function = nullptr;
    if (!callbacks || callbacks->create_function(obj, nullptr, nullptr, call, nullptr, "", nullptr, nullptr, &function) < 0)
        return JSP_GET_ERROR;
    result->type = JSP_TYPE_NATIVE_OBJECT;
    result->u.object = function;
    return JSP_GET_VALUE_CACHE;
}

// A method of a plug-in's table: its property name and call function.
struct Method {
    const char* name;
    jsplugin_function call;
};

// The getter's answer for a method of the table (a new function object), or JSP_GET_NOTFOUND
// when name is none of them.
template <size_t N>
int methodOfTable(jsplugin_callbacks* callbacks, const Method (&table)[N], jsplugin_obj* obj, const char* name, jsplugin_value* result) {
    for (const Method& entry : table)
        if (std::strcmp(name, entry.name) == 0) return method(callbacks, obj, entry.call, result);
    return JSP_GET_NOTFOUND;
}

// The capability record of a plug-in whose objects keep no state, have read-only properties read
// through Getter and are open to trusted pages only.
template <jsplugin_getter Getter>
jsplugin_cap statelessCapabilities(const char* const* globalNames, const char* const* objectTypes) {
    return {globalNames, objectTypes, nullptr, nullptr, nullptr, nullptr, handleStatelessObject<Getter, noWritableProperties>,
            allowTrustedPages, nullptr};
}

// The capability record of a plug-in whose objects keep nothing of their own (the private word
// left alone) and whose properties are the methods read through Getter, with its access rule.
template <jsplugin_getter Getter>
jsplugin_cap methodCapabilities(const char* const* globalNames, const char* const* objectTypes, jsplugin_allow_access access) {
    return {globalNames, objectTypes, nullptr, nullptr, nullptr, nullptr, handleObjectKeepingPrivate<Getter>, access, nullptr};
}

// The entry's work: keeps the engine's call-backs and hands over the capability record.
inline int offerCapabilities(jsplugin_cap& cap, jsplugin_cap** result, jsplugin_callbacks*& kept, jsplugin_callbacks* callbacks) {
    kept = callbacks;
    *result = &cap;
    return 0;
}

}  // namespace plugins

// The getter, capability record and entry of a plug-in whose properties are the methods of the
// table `methods` (a plugins::Method array), keeping the engine's call-backs in daved_callbacks:
// used inside the plug-in's unnamed namespace, the entry after it.
#define QUOLT_METHOD_TABLE_PLUGIN(methods)                                                       \
    int getter(jsplugin_obj* obj, const char* name, jsplugin_value* result) {                  \
        return plugins::methodOfTable(daved_callbacks, methods, obj, name, result);              \
    }                                                                                            \
    jsplugin_cap cap = plugins::statelessCapabilities<getter>(global_names, object_types);

#define QUOLT_PLUGIN_CAPABILITIES_ENTRY                                                                       \
    QUOLT_PLUGIN_ENTRY int jsplugin_capabilities(jsplugin_cap** result, jsplugin_callbacks* callbacks) {     \
        return plugins::offerCapabilities(cap, result, daved_callbacks, callbacks);                          \
    }

#endif
