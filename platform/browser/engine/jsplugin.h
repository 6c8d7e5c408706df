// The browser engine's plug-in interface: what a plug-in module (a loadable library in
// DAVED_DIR/plugins) fills in and calls. The engine loads every module of that folder, calls its
// only entry point `jsplugin_capabilities` and registers the object types the module names; a
// page's <object type="..."> of such a type passes the module's access check and then its object
// handler, and from then on the page's property reads, writes and calls of that object reach the
// module's getter, setter and call functions (on the engine thread, one call at a time).
//
// Plain C: a module links no library of the receiver; the names it calls are resolved in the
// receiver's process when the engine loads it.
#ifndef PLATFORM_BROWSER_ENGINE_JSPLUGIN_H
#define PLATFORM_BROWSER_ENGINE_JSPLUGIN_H

#ifdef __cplusplus
extern "C" {
#endif

// An engine object. Its first word is the plug-in's own: the engine never reads or writes it.
typedef struct jsplugin_obj {
    void* plugin_private;
} jsplugin_obj;

// A script value: a type code, then (8 bytes in) the value; 16 bytes each.
enum {
    JSP_TYPE_UNDEFINED = 0,
    JSP_TYPE_NATIVE_OBJECT = 1,  // made by a plug-in (result and function objects)
    JSP_TYPE_OBJECT = 2,         // made by the page (call-backs)
    JSP_TYPE_STRING = 3,
    JSP_TYPE_NUMBER = 4,
    JSP_TYPE_BOOLEAN = 5,
    JSP_TYPE_NULL = 6
};

typedef struct jsplugin_value {
    int type;
    union {
        const char* string;
        double number;
        int boolean;
        jsplugin_obj* object;
    } u;
} jsplugin_value;

// An attribute of the object element (name and value).
typedef struct jsplugin_attr {
    const char* name;
    const char* value;
} jsplugin_attr;

// Getter results.
enum { JSP_GET_ERROR = 0, JSP_GET_VALUE = 1, JSP_GET_VALUE_CACHE = 2, JSP_GET_NOTFOUND = 3 };
// Setter results.
enum { JSP_PUT_ERROR = 0, JSP_PUT_OK = 1, JSP_PUT_NOTFOUND = 2 };
// Call results (4 and 5 are failures a plug-in reports of its own work).
enum {
    JSP_CALL_ERROR = 0,
    JSP_CALL_VALUE = 1,
    JSP_CALL_NO_VALUE = 2,
    JSP_CALL_NOMEM = 3,
    JSP_CALL_FAILED_4 = 4,
    JSP_CALL_FAILED_5 = 5
};
// Object handler results.
enum { JSP_OBJECT_ERROR = 0, JSP_OBJECT_NOMEM = 1, JSP_OBJECT_OK = 2 };
// Engine call-back results.
enum { JSP_CALLBACK_OK = 2, JSP_CALLBACK_ERROR = -1 };

typedef int (*jsplugin_getter)(jsplugin_obj* obj, const char* name, jsplugin_value* result);
typedef int (*jsplugin_setter)(jsplugin_obj* obj, const char* name, jsplugin_value* value);
typedef int (*jsplugin_destructor)(jsplugin_obj* obj);
typedef int (*jsplugin_gc_trace)(jsplugin_obj* obj);
typedef void (*jsplugin_notify)(jsplugin_obj* obj);
typedef int (*jsplugin_function)(jsplugin_obj* this_obj, jsplugin_obj* function_obj, int argc, jsplugin_value* argv,
                                 jsplugin_value* result);
typedef int (*jsplugin_handle_object)(jsplugin_obj* global_obj, jsplugin_obj* object_obj, int attrs_count,
                                      jsplugin_attr* attrs, jsplugin_getter* getter, jsplugin_setter* setter,
                                      jsplugin_destructor* destructor, jsplugin_gc_trace* trace,
                                      jsplugin_notify* inserted, jsplugin_notify* removed);
// The page's protocol (without ':') and host, and its port (0 when the address names none).
typedef int (*jsplugin_allow_access)(const char* protocol, const char* hostname, int port);

// The module's capability record: nine pointer-sized entries in this order.
typedef struct jsplugin_cap {
    const char* const* global_names;  // null-terminated (the engine makes no global objects)
    const char* const* object_types;  // null-terminated
    void* global_getter;
    void* global_setter;
    void* init;
    void* destroy;
    jsplugin_handle_object handle_object;
    jsplugin_allow_access allow_access;
    jsplugin_gc_trace gc_trace;
} jsplugin_cap;

// The engine's call-backs; the unnamed entries are not offered (null).
typedef struct jsplugin_callbacks {
    // 0: a function object whose calls reach `call`.
    int (*create_function)(jsplugin_obj* refobj, jsplugin_getter getter, jsplugin_setter setter, jsplugin_function call,
                           jsplugin_function construct, const char* signature, jsplugin_destructor destructor,
                           jsplugin_gc_trace trace, jsplugin_obj** result);
    // 1: an object of the plug-in with its own getter.
    int (*create_object)(jsplugin_obj* refobj, jsplugin_getter getter, jsplugin_setter setter,
                         jsplugin_destructor destructor, jsplugin_gc_trace trace, jsplugin_obj** result);
    void* unused2;
    void* unused3;
    // 4: calls a page function (asynchronously: the result is not waited for, JSP_CALLBACK_OK when sent).
    int (*call_function)(jsplugin_obj* this_obj, jsplugin_obj* unused, jsplugin_obj* function_obj, int argc,
                         jsplugin_value* argv, void* unused5, void* unused6);
    void* unused5;
    void* unused6;
    void* unused7;
    void* unused8;
    void* unused9;
    void* unused10;
    // 11: the identifier of the window the object lives in (JSP_CALLBACK_OK).
    int (*get_window_identifier)(jsplugin_obj* obj, int* identifier);
    void* unused12;
    void* unused13;
    // 14: marks a page object as still wanted (from a tracer).
    int (*gcmark)(jsplugin_obj* obj);
} jsplugin_callbacks;

// The module's entry point: fills *result with its record and keeps the call-backs.
typedef int (*jsplugin_capabilities_function)(jsplugin_cap** result, jsplugin_callbacks* callbacks);

#ifdef __cplusplus
}
#endif

#endif
