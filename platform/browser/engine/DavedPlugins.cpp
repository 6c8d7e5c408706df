// The engine's plug-in host: see DavedPlugins.h.
#include "platform/browser/engine/DavedPlugins.h"

#include "platform/browser/engine/jsplugin.h"
#include "utilities/QuoltTracer.h"

#include <dirent.h>
#include <dlfcn.h>
#include <glib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

// The program's rule for file: pages (which of them are its own), resolved when the program has
// it; without it the modules' own check decides alone.
bool DavedBrowserPluginInterface_IsTrustedAddress(const char* address) __attribute__((weak));

// Plug-ins reach these records by position, not by name, so a changed size or a moved entry must
// stop the build here; otherwise a plug-in would call through the wrong slot. The entry numbers
// are those that s_callbacks fills further down.
static_assert(sizeof(jsplugin_value) == 16, "script values are 16 bytes");
static_assert(sizeof(jsplugin_cap) == 9 * sizeof(void*), "the capability record has nine entries");
static_assert(offsetof(jsplugin_callbacks, call_function) == 4 * sizeof(void*), "entry 4 calls page functions");
static_assert(offsetof(jsplugin_callbacks, get_window_identifier) == 11 * sizeof(void*), "entry 11");
static_assert(offsetof(jsplugin_callbacks, gcmark) == 14 * sizeof(void*), "entry 14");

namespace davedplugins {
namespace {

QuoltTracer s_tracer("platform/browser/engine/plugins", false);

// One loaded plug-in library. The host's type table and the objects made for it hold plain
// pointers to this record, and cap points to what the library itself handed out, so both must
// outlast those objects: unload() drops the objects before it closes the library.
struct Module {
    std::string path;
    void* handle = nullptr;
    jsplugin_cap* cap = nullptr;
};

// Element stands for an OBJECT element of the page that create() took on; Function and Result are
// what a plug-in makes through createFunction and createObject. PageFunction runs the other way:
// it stands for a function or plain object of the page that was passed to a plug-in, and it has no
// getter, setter or destructor.
enum class Kind { Element, Function, Result, PageFunction };

// Every object the host made; `obj` first, so that the plug-in's pointer is the record's.
struct Object {
    // Must stay the first member: asObject() casts the plug-in's pointer straight back to the
    // record.
    jsplugin_obj obj = {nullptr};
    Kind kind = Kind::Result;
    // The number the page uses for the object. Numbers count up and are not given again while the
    // host lives, so a page's old word cannot name a newer object.
    int id = 0;
    GOGI_DavedWindow* window = nullptr;
    std::string origin;
    int document = 0;  // the page (document) of the window that made it
    Module* module = nullptr;
    jsplugin_getter getter = nullptr;
    jsplugin_setter setter = nullptr;
    jsplugin_destructor destructor = nullptr;
    // The plug-in's tracer, except in a PageFunction, where the slot holds the page's own number
    // for it: check the kind before calling through it.
    jsplugin_gc_trace trace = nullptr;
    jsplugin_function call = nullptr;
    // Means something only within one sweep(), which clears it first, lets gcmark set it and then
    // reads it.
    bool marked = false;
};

// All the state of the plug-in host. It owns the records in objects through plain pointers:
// whoever removes one with forget() must also delete it.
struct Host {
    GOGI_Daved* engine = nullptr;
    std::vector<std::unique_ptr<Module>> modules;
    // Object type to the module that serves it; the pointers are borrowed from modules.
    std::map<std::string, Module*> types;
    std::map<int, Object*> objects;
    // The records alive now: a plug-in may hand back a pointer to one the host already deleted.
    std::set<const Object*> live;
    int nextId = 1;
    // The window, origin and document of the page call being answered (objects made meanwhile
    // are theirs).
    GOGI_DavedWindow* window = nullptr;
    // The origin and the document below, with the window, are set by answer() for the length of
    // one page call and cleared after it. make(), decode() and ownObject() read them, so those
    // count on running inside such a call.
    std::string origin;
    int document = 0;
    // Each window's current document: a page gets its number when it starts ("open"), and the
    // objects of the window's earlier pages go then.
    std::map<GOGI_DavedWindow*, int> documents;
    // Starts at 1 because 0 means that no page call is being answered, and answer() refuses it as
    // a page's number.
    int nextDocument = 1;
    std::vector<int> released;  // page functions the page may forget, told with the answer
};
// Null before load() and after unload(). A plug-in's call-back arriving then gets an error, since
// known() and the two create functions test it. No lock guards it: it belongs to the engine
// thread.
Host* g_host = nullptr;

Object* asObject(jsplugin_obj* obj) { return reinterpret_cast<Object*>(obj); }

// Looks the pointer up by its address and reads nothing through it, so a pointer to a deleted
// record may be passed in and gives null. Pointers that come from a plug-in go through here before
// use.
Object* known(jsplugin_obj* obj) {
    if (!g_host || !obj) return nullptr;
    Object* object = asObject(obj);
    return g_host->live.count(object) ? object : nullptr;
}

// Takes the record out of both indexes without freeing it; the two must change together, or
// known() and the number lookup would disagree.
void forget(Object* object) {
    g_host->objects.erase(object->id);
    g_host->live.erase(object);
}

// A new object belongs to the same window, page and module as the object it is made from. Without
// a known reference it belongs to the page call being answered; outside of one it gets no window
// and document 0, and ownObject() then finds it for no page.
Object* make(Kind kind, jsplugin_obj* refobj) {
    Object* object = new Object;
    object->kind = kind;
    object->id = g_host->nextId++;
    Object* reference = known(refobj);
    object->window = reference ? reference->window : g_host->window;
    object->origin = reference ? reference->origin : g_host->origin;
    object->document = reference ? reference->document : g_host->document;
    object->module = reference ? reference->module : nullptr;
    g_host->objects[object->id] = object;
    g_host->live.insert(object);
    return object;
}

// The record leaves the indexes before its destructor runs, so a call-back made from the
// destructor with this pointer is refused and nothing can destroy it a second time. It is deleted
// last because the destructor still gets a pointer to it.
void destroy(Object* object) {
    forget(object);
    if (object->destructor) object->destructor(&object->obj);
    delete object;
}

// --- The engine's call-backs --------------------------------------------------------------------

int createFunction(jsplugin_obj* refobj, jsplugin_getter getter, jsplugin_setter setter, jsplugin_function call,
                   jsplugin_function, const char*, jsplugin_destructor destructor, jsplugin_gc_trace trace,
                   jsplugin_obj** result) {
    // A function without code to call is refused and *result stays untouched. The getter, setter,
    // destructor and tracer may be null: their users test for that.
    if (!g_host || !call || !result) return JSP_CALLBACK_ERROR;
    // The host keeps the record and the plug-in only borrows the pointer. It ends when the page
    // frees its wrapper, when the page or window goes, or at unload().
    Object* object = make(Kind::Function, refobj);
    object->getter = getter;
    object->setter = setter;
    object->call = call;
    object->destructor = destructor;
    object->trace = trace;
    *result = &object->obj;
    return 0;
}

int createObject(jsplugin_obj* refobj, jsplugin_getter getter, jsplugin_setter setter, jsplugin_destructor destructor,
                 jsplugin_gc_trace trace, jsplugin_obj** result) {
    if (!g_host || !result) return JSP_CALLBACK_ERROR;
    Object* object = make(Kind::Result, refobj);
    object->getter = getter;
    object->setter = setter;
    object->destructor = destructor;
    object->trace = trace;
    *result = &object->obj;
    return 0;
}

// Leaves only letters, digits and - . _ ~ as they are and turns other bytes into %XX. The result
// therefore holds no space, which separates words on the wire, and no quote, which would end the
// string in the scripts built here: "it's on" becomes "it%27s%20on".
std::string escaped(const std::string& text) {
    char* word = g_uri_escape_string(text.c_str(), nullptr, FALSE);
    std::string out = word;
    g_free(word);
    return out;
}

// The reverse of escaped(). A broken escape, or one for a zero byte, makes GLib return null, which
// becomes the empty text.
std::string plain(const std::string& word) {
    char* text = g_uri_unescape_string(word.c_str(), nullptr);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// A value as one word of the page wire.
std::string encode(const jsplugin_value& value) {
    switch (value.type) {
    case JSP_TYPE_NATIVE_OBJECT:
    case JSP_TYPE_OBJECT: {
        Object* object = known(value.u.object);
        // A record the host has already deleted reaches the page as undefined, not as a number
        // that leads nowhere.
        if (!object) return "u";
        const char* letter = object->kind == Kind::Function ? "f" : object->kind == Kind::PageFunction ? "p" : "o";
        return letter + std::to_string(object->id);
    }
    case JSP_TYPE_STRING:
        // A null text pointer goes to the page as null, so it stays different from the empty text,
        // which is the single letter "s".
        return value.u.string ? "s" + escaped(value.u.string) : "l";
    case JSP_TYPE_NUMBER: {
        // Spelled as the page's Number() reads them; printf would write "nan" and "inf", which
        // Number() turns into NaN in both cases.
        if (std::isnan(value.u.number)) return "nNaN";
        if (std::isinf(value.u.number)) return value.u.number > 0 ? "nInfinity" : "n-Infinity";
        char number[40];
        // Seventeen significant digits bring a double back unchanged: 0.1 travels as
        // "n0.10000000000000001" and 5 as "n5".
        std::snprintf(number, sizeof number, "n%.17g", value.u.number);
        return number;
    }
    case JSP_TYPE_BOOLEAN:
        return value.u.boolean ? "b1" : "b0";
    case JSP_TYPE_NULL:
        return "l";
    default:
        return "u";
    }
}

// A page word as a value; strings point into `texts`, which must outlive the value.
jsplugin_value decode(const std::string& word, GOGI_DavedWindow* window, std::vector<std::unique_ptr<std::string>>& texts) {
    jsplugin_value value = {};
    // Undefined is the answer for whatever does not decode: an empty word, an unknown letter, a
    // malformed number or an object that is not the page's.
    value.type = JSP_TYPE_UNDEFINED;
    if (word.empty()) return value;
    std::string rest = plain(word.substr(1));
    switch (word[0]) {
    case 'l':
        value.type = JSP_TYPE_NULL;
        break;
    case 'b':
        value.type = JSP_TYPE_BOOLEAN;
        value.u.boolean = rest == "1" ? 1 : 0;
        break;
    case 'n': {
        char* end = nullptr;
        double number = g_ascii_strtod(rest.c_str(), &end);
        // The number must fill the whole word: "n12" gives 12, while "n12x" and a bare "n" stay
        // undefined.
        if (end && *end == '\0' && !rest.empty()) {
            value.type = JSP_TYPE_NUMBER;
            value.u.number = number;
        }
        break;
    }
    case 's':
        // Each text gets its own allocation because texts grows while further arguments are
        // decoded. Strings kept in the vector by value would move then, and the pointers already
        // given out to short ones would dangle.
        texts.push_back(std::make_unique<std::string>(rest));
        value.type = JSP_TYPE_STRING;
        value.u.string = texts.back()->c_str();
        break;
    case 'o':
    case 'f': {
        auto found = g_host->objects.find(std::atoi(rest.c_str()));
        // The number alone proves nothing, since a page can send any. The object must belong to
        // the calling window, origin and document, and must not be a page function, which travels
        // as "p" with the page's own number.
        if (found != g_host->objects.end() && found->second->window == window && found->second->origin == g_host->origin &&
            found->second->document == g_host->document && found->second->kind != Kind::PageFunction) {
            value.type = JSP_TYPE_NATIVE_OBJECT;
            value.u.object = &found->second->obj;
        }
        break;
    }
    case 'p': {
        // The page's function of that number: the same record while the host keeps it.
        int pageId = std::atoi(rest.c_str());
        // The page counts its functions from 1, so 0, which atoi also gives for text that is no
        // number, names none.
        if (pageId <= 0) break;
        Object* function = nullptr;
        // Looks for an existing record first, so that a plug-in given the same page function
        // twice, say to add and later remove a listener, sees the same pointer both times.
        for (auto& entry : g_host->objects)
            if (entry.second->kind == Kind::PageFunction && entry.second->window == window &&
                entry.second->origin == g_host->origin && entry.second->document == g_host->document &&
                entry.second->trace == reinterpret_cast<jsplugin_gc_trace>(intptr_t(pageId)))
                function = entry.second;
        if (!function) {
            // Window, origin and document come from the call being answered. The record lives
            // until a sweep() finds that no tracer marked it, or until its page goes.
            function = make(Kind::PageFunction, nullptr);
            // The page's own number, kept in the (otherwise unused) tracer slot.
            function->trace = reinterpret_cast<jsplugin_gc_trace>(intptr_t(pageId));
        }
        // The two object types tell a plug-in whose object it holds: JSP_TYPE_OBJECT for the
        // page's, JSP_TYPE_NATIVE_OBJECT for one this host made.
        value.type = JSP_TYPE_OBJECT;
        value.u.object = &function->obj;
        break;
    }
    default:
        break;
    }
    return value;
}

// Valid for Kind::PageFunction alone; in other kinds the slot is a real function address.
int pageNumber(const Object* function) { return int(reinterpret_cast<intptr_t>(function->trace)); }

// False also for a window that has no page open yet or has closed, since it then has no entry in
// documents.
bool isCurrentDocument(const Object* object) {
    auto current = g_host->documents.find(object->window);
    return current != g_host->documents.end() && current->second == object->document;
}

// The call reaches the function's own page only: the script names its document, and a later page
// of the window (which numbers its functions anew) ignores it.
int callFunction(jsplugin_obj* thisObj, jsplugin_obj*, jsplugin_obj* functionObj, int argc, jsplugin_value* argv, void*,
                 void*) {
    // The three tests on the function come before the script is built: the record must be alive,
    // be a page's function and belong to the page the window shows now. A plug-in that kept the
    // pointer past its page gets an error.
    Object* function = known(functionObj);
    if (!function || function->kind != Kind::PageFunction || argc < 0 || (argc > 0 && !argv) || !isCurrentDocument(function))
        return JSP_CALLBACK_ERROR;
    // An unknown or null this object is not an error: the script gets 0, and the page calls the
    // function with this undefined.
    Object* self = known(thisObj);
    std::string arguments;
    // Joins the words with the quotes between them; the outer pair is added below. Function 3 of
    // document 5, called on object 12 with 1 and "a b", becomes invoke(3, 12, ['n1','sa%20b'], 5).
    for (int i = 0; i < argc; ++i) arguments += (i ? "','" : "") + encode(argv[i]);
    std::string script = "window.__quoltPlugins && window.__quoltPlugins.invoke(" + std::to_string(pageNumber(function)) +
                         ", " + std::to_string(self ? self->id : 0) + ", [" + (argc ? "'" + arguments + "'" : "") + "], " +
                         std::to_string(function->document) + ");";
    // The plug-in learns only whether callPage took the script; what the page's function returns
    // does not come back.
    return callPage(function->window, script.c_str()) == 0 ? JSP_CALLBACK_OK : JSP_CALLBACK_ERROR;
}

int windowIdentifier(jsplugin_obj* obj, int* identifier) {
    Object* object = known(obj);
    if (!object || !identifier || op_get_window_identifier(object->window, identifier) != 0) return JSP_CALLBACK_ERROR;
    return JSP_CALLBACK_OK;
}

// Called by a plug-in from its tracer for each page function it still holds. A mark set outside
// sweep() has no effect, because the next sweep clears it first.
int gcmark(jsplugin_obj* obj) {
    Object* object = known(obj);
    if (!object) return JSP_CALLBACK_ERROR;
    object->marked = true;
    return 0;
}

// Filled by position, so the order here must match the asserted entry numbers; entries the host
// does not offer are null. Plug-ins get the address of this table in load(), so it must be static.
jsplugin_callbacks s_callbacks = {createFunction, createObject, nullptr, nullptr, callFunction, nullptr, nullptr, nullptr,
                                  nullptr,        nullptr,      nullptr, windowIdentifier, nullptr, nullptr, gcmark};

// --- Page calls ----------------------------------------------------------------------------------

// "scheme://host[:port]" of an address (file: addresses: "file://"), and its parts.
struct Origin {
    // Scheme and host are kept in lower case, so that the spelling of an address does not make two
    // origins out of one. Port 0 means that the address names none, and text() then leaves it out.
    std::string scheme;
    std::string host;
    int port = 0;
    std::string text() const { return scheme + "://" + host + (port ? ":" + std::to_string(port) : ""); }
};

// False when the address does not parse or has no scheme. A missing host is accepted and leaves
// the host empty, as with file: pages.
bool originOf(const std::string& address, Origin& origin) {
    GUri* uri = g_uri_parse(address.c_str(), G_URI_FLAGS_NONE, nullptr);
    if (!uri) return false;
    if (const char* scheme = g_uri_get_scheme(uri)) {
        char* lower = g_ascii_strdown(scheme, -1);
        origin.scheme = lower;
        g_free(lower);
    }
    const char* host = g_uri_get_host(uri);
    if (host) {
        char* lower = g_ascii_strdown(host, -1);
        origin.host = lower;
        g_free(lower);
    }
    // GLib gives -1 for an address without a port, which becomes 0.
    origin.port = std::max(0, g_uri_get_port(uri));
    g_uri_unref(uri);
    return !origin.scheme.empty();
}

// Each trace marks the page functions still wanted; the others are released.
void sweep() {
    for (auto& entry : g_host->objects)
        if (entry.second->kind == Kind::PageFunction) entry.second->marked = false;
    // Collected first and called afterwards: a tracer is plug-in code and may make objects, which
    // would change the map during the walk.
    std::vector<Object*> tracing;
    for (auto& entry : g_host->objects)
        if (entry.second->kind != Kind::PageFunction && entry.second->trace) tracing.push_back(entry.second);
    // Asked again right before the call, in case an earlier tracer's work made this record go.
    for (Object* object : tracing)
        if (known(&object->obj)) object->trace(&object->obj);
    // Gathered before anything is deleted, since erasing inside the loop would break its iterator.
    std::vector<Object*> dropped;
    for (auto& entry : g_host->objects)
        if (entry.second->kind == Kind::PageFunction && !entry.second->marked) dropped.push_back(entry.second);
    for (Object* function : dropped) {
        // Released numbers travel with the answer being written, so only those of the window that
        // asked are noted. Functions of other windows go without a word to their page.
        if (function->window == g_host->window) g_host->released.push_back(pageNumber(function));
        forget(function);
        delete function;
    }
    for (auto& entry : g_host->objects)
        if (entry.second->kind == Kind::PageFunction) entry.second->marked = false;
}

// Gives at least one word, an empty one for an empty text: answer() relies on that when it reads
// the first word. Two spaces in a row give an empty word between them.
std::vector<std::string> splitWords(const std::string& text) {
    std::vector<std::string> words;
    size_t from = 0;
    for (size_t space; (space = text.find(' ', from)) != std::string::npos; from = space + 1) words.push_back(text.substr(from, space - from));
    words.push_back(text.substr(from));
    return words;
}

// The object of that number when the calling page may use it.
Object* ownObject(const std::string& word, GOGI_DavedWindow* window) {
    // Text that is no number becomes 0, which is never an object's number because they start at 1.
    // The page uses this by sending "0" for "no object".
    auto found = g_host->objects.find(std::atoi(word.c_str()));
    if (found == g_host->objects.end()) return nullptr;
    Object* object = found->second;
    return object->window == window && object->origin == g_host->origin && object->document == g_host->document &&
                   object->kind != Kind::PageFunction
               ? object
               : nullptr;
}

// Makes the plug-in object behind an OBJECT element and answers its word, or "l" for a refusal.
// The page then remembers the refused type on the element and does not ask again for it until the
// type changes.
std::string create(GOGI_DavedWindow* window, const std::string& address, const Origin& origin, const std::string& type) {
    auto module = g_host->types.find(type);
    if (module == g_host->types.end()) return "l";
    jsplugin_cap* cap = module->second->cap;
    // A file: page's scheme and host do not say whose page it is: its whole address does.
    if (origin.scheme == "file" && DavedBrowserPluginInterface_IsTrustedAddress &&
        !DavedBrowserPluginInterface_IsTrustedAddress(address.c_str())) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s refused to %s: not one of the receiver's pages\n", type.c_str(), address.c_str()));
        return "l";
    }
    // A module without an access check is refused everywhere, as if its check had said no.
    if (!cap->allow_access || !cap->allow_access(origin.scheme.c_str(), origin.host.c_str(), origin.port)) {
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s refused to %s\n", type.c_str(), origin.text().c_str()));
        return "l";
    }
    if (!cap->handle_object) return "l";
    // The record exists, with its module set, before the plug-in is asked, so that objects the
    // plug-in makes from it inside handle_object inherit its window, page and module.
    Object* object = make(Kind::Element, nullptr);
    object->module = module->second;
    object->window = window;
    object->document = g_host->document;
    jsplugin_notify inserted = nullptr;
    jsplugin_notify removed = nullptr;
    jsplugin_gc_trace unusedTrace = nullptr;
    int result = cap->handle_object(nullptr, &object->obj, 0, nullptr, &object->getter, &object->setter, &object->destructor,
                                    &unusedTrace, &inserted, &removed);
    // Elements are traced through the module's capability record, not through the tracer that
    // handle_object writes.
    object->trace = cap->gc_trace;
    if (result != JSP_OBJECT_OK) {
        object->destructor = nullptr;  // nothing was made
        destroy(object);
        return "l";
    }
    // Sent without released numbers, unlike most answers: the page takes the whole text as the
    // element's word, and anything after the number would become part of it.
    return "o" + std::to_string(object->id);
}

// Ends an answer with the numbers of the page functions no plug-in wants any more, so that the
// page can drop them from its map. With 3 and 8 released, "1 n5" goes out as "1 n5 3 8"; the page
// reads the numbers from the third word after get and call, and from the second after set, free
// and drop.
std::string withReleased(std::string answer) {
    sweep();
    for (int number : g_host->released) answer += " " + std::to_string(number);
    g_host->released.clear();
    return answer;
}

std::string getProperty(Object* object, const std::string& name) {
    // Code 3 tells the page that the plug-in does not know the name; it then falls back to the
    // element's own property.
    if (!object->getter) return withReleased("3 u");
    jsplugin_value result = {};
    result.type = JSP_TYPE_UNDEFINED;
    int code = object->getter(&object->obj, name.c_str(), &result);
    // The result is encoded before withReleased() sweeps, and this order matters: the sweep may
    // delete a page function that the result points to. Codes that carry no value send "u",
    // whatever the plug-in left in result.
    return withReleased(std::to_string(code) + " " + (code == JSP_GET_VALUE || code == JSP_GET_VALUE_CACHE ? encode(result) : "u"));
}

std::string setProperty(GOGI_DavedWindow* window, Object* object, const std::string& name, const std::string& word) {
    // Keeps the decoded text alive until the setter returns; a plug-in that wants the string for
    // longer must copy it.
    std::vector<std::unique_ptr<std::string>> texts;
    jsplugin_value value = decode(word, window, texts);
    int code = object->setter ? object->setter(&object->obj, name.c_str(), &value) : JSP_PUT_NOTFOUND;
    return withReleased(std::to_string(code));
}

std::string callObject(GOGI_DavedWindow* window, Object* function, const std::string& thisWord, const std::vector<std::string>& words,
                       size_t first) {
    // An element or a result object cannot be called; the page's wrapper then returns undefined.
    if (function->kind != Kind::Function || !function->call) return withReleased("0 u");
    // The this object passes the same ownership check as the function. One that fails it becomes
    // null, and the call still goes ahead.
    Object* self = thisWord == "0" ? nullptr : ownObject(thisWord, window);
    std::vector<std::unique_ptr<std::string>> texts;
    std::vector<jsplugin_value> arguments;
    // Arguments start at index first, after the filler, the function's number and the this word.
    // Both vectors must outlive the call, since the plug-in gets pointers into them.
    for (size_t i = first; i < words.size(); ++i) arguments.push_back(decode(words[i], window, texts));
    jsplugin_value result = {};
    result.type = JSP_TYPE_UNDEFINED;
    int code = function->call(self ? &self->obj : nullptr, &function->obj, int(arguments.size()),
                              arguments.empty() ? nullptr : arguments.data(), &result);
    return withReleased(std::to_string(code) + " " + (code == JSP_CALL_VALUE || code == JSP_CALL_NO_VALUE ? encode(result) : "u"));
}

// Every object of the window (and origin and document, when given) goes: elements first, as the
// page drops them.
void dropAll(GOGI_DavedWindow* window, const std::string* origin, const int* document = nullptr) {
    // A null window, origin or document matches any. The order of kinds puts page functions last,
    // so an element's destructor can still call the page functions it holds.
    for (Kind kind : {Kind::Element, Kind::Result, Kind::Function, Kind::PageFunction}) {
        // Numbers are collected instead of pointers, and each is looked up again before use: a
        // destructor is plug-in code and may change the set of objects during the walk.
        std::vector<int> ids;
        for (auto& entry : g_host->objects)
            if (entry.second->kind == kind && (!window || entry.second->window == window) && (!origin || entry.second->origin == *origin) &&
                (!document || entry.second->document == *document))
                ids.push_back(entry.first);
        for (int id : ids) {
            auto found = g_host->objects.find(id);
            if (found != g_host->objects.end()) destroy(found->second);
        }
    }
}

// Carries out one operation for the page recorded in g_host. words[0] is the page's address for
// create and an empty filler otherwise, so an object's number is at words[1]. An empty answer
// means a malformed request, which answer() turns into -1.
std::string answerCall(GOGI_DavedWindow* window, const std::string& operation, const std::vector<std::string>& words) {
    if (operation == "create" && words.size() == 2) {
        Origin origin;
        const std::string address = plain(words[0]);
        if (!originOf(address, origin)) return "l";
        return create(window, address, origin, plain(words[1]));
    }
    if (operation == "unload") {
        // No released numbers are sent back, since the page's own functions go here too and the
        // page is leaving.
        dropAll(window, &g_host->origin, &g_host->document);
        return "1";
    }
    if (operation == "free") {
        // The page puts a "0" before the numbers; it names no object and is skipped, as are
        // numbers of objects already gone.
        for (size_t i = 1; i < words.size(); ++i)
            if (Object* object = ownObject(words[i], window))
                if (object->kind != Kind::Element) destroy(object);
        return withReleased("1");
    }
    if (words.size() < 2) return "";
    Object* object = ownObject(words[1], window);
    // Get and call answer with two words and the rest with one, because the page looks for the
    // released numbers behind them.
    if (!object) return operation == "get" || operation == "call" ? "0 u" : "0";
    if (operation == "get" && words.size() == 3) return getProperty(object, plain(words[2]));
    if (operation == "set" && words.size() == 4) return setProperty(window, object, plain(words[2]), words[3]);
    if (operation == "call" && words.size() >= 3) return callObject(window, object, words[2], words, 3);
    if (operation == "drop" && words.size() == 2 && object->kind == Kind::Element) {
        destroy(object);
        return withReleased("1");
    }
    return "";
}

}  // namespace

// Runs once until unload(). The host is made even when there is no plug-in folder, so page calls
// are still answered, with every create refused because no type is known.
void load(GOGI_Daved* engine) {
    if (g_host) return;
    g_host = new Host;
    g_host->engine = engine;
    const char* dir = getenv("DAVED_DIR");
    if (!dir || !*dir) return;
    std::string folder = std::string(dir) + "/plugins";
    std::vector<std::string> files;
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing)) {
            std::string name = entry->d_name;
            if (name.size() > 3 && name.compare(name.size() - 3, 3, ".so") == 0) files.push_back(folder + "/" + name);
        }
        closedir(listing);
    }
    // readdir gives no fixed order. Sorting makes the choice between two plug-ins that claim the
    // same type the same on each start: the first by file name gets it.
    std::sort(files.begin(), files.end());
    std::string types;
    for (const std::string& path : files) {
        // RTLD_NOW makes a library with missing symbols fail here and not in the middle of a page
        // call. RTLD_LOCAL keeps the libraries' names apart, as they all export
        // jsplugin_capabilities.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("plug-in %s not loaded: %s\n", path.c_str(), dlerror()));
            continue;
        }
        auto entry = reinterpret_cast<jsplugin_capabilities_function>(dlsym(handle, "jsplugin_capabilities"));
        jsplugin_cap* cap = nullptr;
        // The plug-in gets the host's table and fills in its capability record in the same call. A
        // library that fails at any of these points is closed and skipped, and the others still
        // load.
        if (!entry || entry(&cap, &s_callbacks) != 0 || !cap || !cap->object_types) {
            trace_output(&s_tracer, 3, 1, 0, trace_string("plug-in %s gives no capabilities\n", path.c_str()));
            dlclose(handle);
            continue;
        }
        auto module = std::make_unique<Module>();
        module->path = path;
        module->handle = handle;
        module->cap = cap;
        // The list ends at a null pointer, and at most 64 entries of it are used.
        for (int i = 0; cap->object_types[i] && i < 64; ++i) {
            std::string type = cap->object_types[i];
            // Empty names and types that an earlier library already serves are passed over.
            if (type.empty() || g_host->types.count(type)) continue;
            g_host->types[type] = module.get();
            // Builds the script's array: the types "a/b" and "c d" give 'a%2Fb','c%20d'. The page
            // decodes them again before it compares them with an element's type.
            types += (types.empty() ? "'" : ",'") + escaped(type) + "'";
            trace_output(&s_tracer, 3, 1, 0, trace_string("plug-in %s: object type %s\n", path.c_str(), type.c_str()));
        }
        // Moving the unique_ptr does not move the Module, so the pointers already put in types
        // stay valid.
        g_host->modules.push_back(std::move(module));
    }
    if (types.empty()) return;
    // The page's half of the wire, run in the top frame alone. It opens a document number first,
    // then puts a proxy behind each OBJECT element's prototype, so that names the element does not
    // itself own are asked of the plug-in. Objects that come back are held by WeakRef; the numbers
    // of collected ones wait in pendingFree and go out before the next request. Its encode, decode
    // and word positions must change together with the functions above.
    static const char* const kScript = R"JS(
(function (types) {
  if (window.__quoltPlugins || window !== window.top || !window.quoltBridge || !window.quoltBridge.plugin) return;
  types = types.map(decodeURIComponent);
  var bridge = window.quoltBridge;
  // This page's number: it goes with every call, and the receiver's calls of its functions name it.
  var documentNumber = bridge.plugin('open', '');
  if (documentNumber === null || documentNumber === undefined) return;
  documentNumber = String(documentNumber);
  function send(operation, words) { return bridge.plugin(operation, documentNumber + (words === '' ? '' : ' ' + words)); }
  var functions = new Map(), numbers = new Map(), nextNumber = 1, wrappers = new Map(), pendingFree = [];
  var registry = typeof FinalizationRegistry === 'function' ? new FinalizationRegistry(function (id) { pendingFree.push(id); }) : null;
  function ask(operation, words) {
    if (pendingFree.length) { var ids = pendingFree.splice(0), f = send('free', ['0'].concat(ids).join(' ')); if (f !== null) release(String(f).split(' '), 1); }
    var answer = send(operation, words.join(' '));
    return answer === null ? null : String(answer).split(' ');
  }
  function release(words, from) {
    for (var i = from; i < words.length; ++i) { var f = functions.get(words[i]); functions.delete(words[i]); if (f) numbers.delete(f); }
  }
  function encode(v) {
    if (v === undefined) return 'u';
    if (v === null) return 'l';
    if (typeof v === 'boolean') return v ? 'b1' : 'b0';
    if (typeof v === 'number') return 'n' + encodeURIComponent(String(v));
    if (typeof v === 'string') return 's' + encodeURIComponent(v);
    if (v && v.__quoltPluginWord) return v.__quoltPluginWord;
    if (typeof v === 'function' || typeof v === 'object') {
      var n = numbers.get(v);
      if (!n) { n = String(nextNumber++); numbers.set(v, n); functions.set(n, v); }
      return 'p' + n;
    }
    return 's' + encodeURIComponent(String(v));
  }
  function wrap(word) {
    var known = wrappers.get(word), w = known && known.deref();
    if (w) return w;
    var id = word.substring(1);
    if (word[0] === 'f') {
      w = function () {
        var words = [id, this && this.__quoltPluginWord ? this.__quoltPluginWord.substring(1) : '0'];
        for (var i = 0; i < arguments.length; ++i) words.push(encode(arguments[i]));
        var a = ask('call', words);
        if (!a) return undefined;
        release(a, 2);
        return decode(a[1]);
      };
      Object.defineProperty(w, '__quoltPluginWord', {value: word});
    } else {
      w = objectProxy({}, id);
      Object.defineProperty(w, '__quoltPluginWord', {value: word});
    }
    wrappers.set(word, new WeakRef(w));
    if (registry) registry.register(w, id);
    return w;
  }
  function decode(word) {
    if (!word || word === 'u') return undefined;
    var rest = decodeURIComponent(word.substring(1));
    switch (word[0]) {
      case 'l': return null;
      case 'b': return rest === '1';
      case 'n': return Number(rest);
      case 's': return rest;
      case 'o': case 'f': return wrap(word);
      case 'p': return functions.get(word.substring(1));
    }
    return undefined;
  }
  var NOT_FOUND = {};
  function getOf(id, name) {
    var a = ask('get', [id, encodeURIComponent(name)]);
    if (!a) return undefined;
    release(a, 2);
    return a[0] === '1' || a[0] === '2' ? decode(a[1]) : a[0] === '3' ? NOT_FOUND : undefined;
  }
  function setOf(id, name, value) {
    var a = ask('set', [id, encodeURIComponent(name), encode(value)]);
    if (a) release(a, 1);
    return a ? a[0] : '0';
  }
  // A proxy over target: names reach the plug-in first; those it does not know are the target's
  // (the element's own properties, and what an unset name of a result object gives).
  function objectProxy(target, id) {
    return new Proxy(target, {
      get: function (t, name, receiver) {
        if (typeof name !== 'string' || name === '__quoltPluginWord') return Reflect.get(t, name, receiver);
        var v = getOf(id, name);
        return v === NOT_FOUND ? Reflect.get(t, name, receiver) : v;
      },
      set: function (t, name, value, receiver) {
        if (typeof name !== 'string') return Reflect.set(t, name, value, receiver);
        if (setOf(id, name, value) === '2' && name in t) return Reflect.set(t, name, value, receiver);
        return true;
      }
    });
  }
  function upgrade(e) {
    if (!e || e.__quoltPluginWord || !e.isConnected) return;
    var type = String(e.getAttribute('type') || '');
    if (types.indexOf(type) < 0 || e.__quoltPluginRefused === type) return;
    var answer = send('create', encodeURIComponent(type));
    if (answer === 'l') Object.defineProperty(e, '__quoltPluginRefused', {value: type, configurable: true});
    if (!answer || answer[0] !== 'o') return;
    Object.defineProperty(e, '__quoltPluginWord', {value: answer, configurable: true});
    Object.setPrototypeOf(e, objectProxy(Object.getPrototypeOf(e), answer.substring(1)));
  }
  function drop(e) {
    if (!e || !e.__quoltPluginWord || e.isConnected) return;
    var word = e.__quoltPluginWord;
    delete e.__quoltPluginWord;
    var a = ask('drop', [word.substring(1)]);
    if (a) release(a, 1);
  }
  function each(n, f) {
    if (n.tagName === 'OBJECT') f(n);
    if (n.getElementsByTagName) { var all = n.getElementsByTagName('object'); for (var i = 0; i < all.length; ++i) f(all[i]); }
  }
  new MutationObserver(function (changes) {
    changes.forEach(function (c) {
      c.removedNodes.forEach(function (n) { each(n, drop); });
      c.addedNodes.forEach(function (n) { each(n, upgrade); });
      if (c.type === 'attributes' && c.target.tagName === 'OBJECT') upgrade(c.target);
    });
  }).observe(document, {childList: true, subtree: true, attributes: true, attributeFilter: ['type']});
  document.addEventListener('DOMContentLoaded', function () { each(document, upgrade); });
  window.addEventListener('pagehide', function () { send('unload', ''); });
  window.__quoltPlugins = {
    document: Number(documentNumber),
    invoke: function (number, thisId, words, document) {
      if (String(document) !== documentNumber) return;
      var f = functions.get(String(number));
      if (typeof f !== 'function') return;
      var self = thisId ? wrap('o' + thisId) : undefined;
      try { f.apply(self, words.map(decode)); } catch (e) { console.log(e); }
    }
  };
})([)JS";
    // The script text ends inside an open array, which the list of types and the closing brackets
    // complete.
    std::string script = std::string(kScript) + types + "]);\n";
    op_add_page_script(engine, script.c_str());
}

// Seven is the length of "plugin."; answer() skips as many characters to get the operation's name.
bool isPluginCall(const char* name) { return name && std::strncmp(name, "plugin.", 7) == 0; }

// Entry point for a page's plug-in call: 0 with the reply in answer, or -1, in which case nothing
// is written there. The argument is the frame's address, a space, the document number and the
// operation's words.
int answer(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size) {
    if (!g_host || !window || !isPluginCall(name) || !argument || size < 2) return -1;
    // The extension puts the calling frame's address first.
    std::string text = argument;
    size_t space = text.find(' ');
    if (space == std::string::npos) return -1;
    Origin origin;
    if (!originOf(plain(text.substr(0, space)), origin)) return -1;
    std::string operation = name + 7;
    std::string reply;
    if (operation == "open") {
        // A new page of the window: what the earlier ones made goes.
        dropAll(window, nullptr);
        // Numbers rise across all windows, so two pages never share one while the host lives.
        int document = g_host->nextDocument++;
        g_host->documents[window] = document;
        reply = std::to_string(document);
    } else {
        // The page's document number first, then the operation's words.
        std::vector<std::string> words = splitWords(text.substr(space + 1));
        // A first word that is no number gives 0, which the test below refuses.
        int document = std::atoi(words[0].c_str());
        words.erase(words.begin());
        auto current = g_host->documents.find(window);
        if (current == g_host->documents.end() || current->second != document || document <= 0) {
            // An earlier page's late call: it reaches nothing.
            reply = operation == "create" ? "l" : operation == "get" || operation == "call" ? "0 u" : operation == "unload" ? "1" : "0";
        } else {
            // Fills index 0 so that answerCall() finds its words at fixed places. A get of "width"
            // on object 12 by document 5 arrives as "5 12 width", loses the 5 and becomes "",
            // "12", "width". For create the address goes in front, still escaped.
            if (operation == "create") words.insert(words.begin(), text.substr(0, space));
            else words.insert(words.begin(), "");
            // Set just for this call and cleared right after it, so that objects a plug-in makes
            // later, outside any page call, are not taken for this page's.
            g_host->window = window;
            g_host->origin = origin.text();
            g_host->document = document;
            reply = answerCall(window, operation, words);
            g_host->window = nullptr;
            g_host->origin.clear();
            g_host->document = 0;
        }
    }
    // The closing zero must fit too: a size of 4 takes a reply of at most 3 characters.
    if (reply.empty() || int(reply.size()) >= size) return -1;
    std::memcpy(answer, reply.c_str(), reply.size() + 1);
    return 0;
}

// Must run while the window still exists, since destructors called from here may use it.
void windowClosed(GOGI_DavedWindow* window) {
    if (!g_host) return;
    dropAll(window, nullptr);
    g_host->documents.erase(window);
}

void unload() {
    if (!g_host) return;
    // Destructors are code inside the libraries, so the objects must go before dlclose unmaps it.
    // The host is deleted last, as the destructors' call-backs still look things up in it.
    dropAll(nullptr, nullptr);
    for (auto& module : g_host->modules) dlclose(module->handle);
    delete g_host;
    g_host = nullptr;
}

}  // namespace davedplugins
