// The data races ThreadSanitizer reports inside Debian's GLib family and WPE WebKit, which are not
// built with it: they hand their sources and locks between their threads by means the sanitizer
// does not see (WebKit destroys a mutex its memory pressure thread has used, ordered by WebKit's
// own atomics). Reports are dropped only where those libraries call the intercepted functions
// themselves. One inclusion per program (a program that starts the DLNA stack or the browser
// engine).
#ifndef UTILITIES_GLIBTSANSUPPRESSIONS_H
#define UTILITIES_GLIBTSANSUPPRESSIONS_H

extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsoup-3.0.so.0\n"
           "called_from_lib:libgssdp-1.6.so.0\n"
           "called_from_lib:libgupnp-1.6.so.0\n"
           "called_from_lib:libgupnp-av-1.0.so.3\n"
           "called_from_lib:libWPEWebKit-1.1.so.0\n";
}

#endif
