// The engine's "create a function object" call-back (entry 0) as the plug-in tests and benchmarks
// stand in for it: one function object, whose call function is the one the plug-in gave last.
#ifndef TESTS_PLUGINS_FUNCTIONOBJECTSTANDIN_H
#define TESTS_PLUGINS_FUNCTIONOBJECTSTANDIN_H

#include "platform/browser/engine/jsplugin.h"

namespace functionstandin {

inline jsplugin_function& lastCall() {
    static jsplugin_function call = nullptr;
    return call;
}

inline jsplugin_obj& function() {
    static jsplugin_obj object = {nullptr};
    return object;
}

inline int make(jsplugin_obj*, jsplugin_getter, jsplugin_setter, jsplugin_function call, jsplugin_function, const char*, jsplugin_destructor,
                jsplugin_gc_trace, jsplugin_obj** result) {
    lastCall() = call;
    *result = &function();
    return 0;
}

}  // namespace functionstandin

#endif
