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

inline int noWritableProperties(jsplugin_obj*, const char*, jsplugin_value*) { return JSP_PUT_NOTFOUND; }

// The capability record of a plug-in whose objects keep no state, have read-only properties read
// through Getter and are open to trusted pages only.
template <jsplugin_getter Getter>
jsplugin_cap statelessCapabilities(const char* const* globalNames, const char* const* objectTypes) {
    return {globalNames, objectTypes, nullptr, nullptr, nullptr, nullptr, handleStatelessObject<Getter, noWritableProperties>,
            allowTrustedPages, nullptr};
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
