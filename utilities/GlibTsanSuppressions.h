// The data races ThreadSanitizer reports inside Debian's GLib family (GIO's TLS module and GnuTLS
// too), which is not built with it:
// GLib hands its sources and locks between its threads by means the sanitizer does not see.
// Reports are dropped only where those libraries call the intercepted functions themselves. WPE
// WebKit and its view backend are not built with it either: their threads (the engine's work
// queues, the fdo event loop) hand data over by their own locks and atomics, so their calls are
// left out the same way. Our code stays watched throughout, the browser engine's call-backs too.
// One inclusion per program (a program that starts the DLNA stack or the browser engine).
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
           // GIO loads and unloads its TLS module (and GnuTLS with it), which a called_from_lib
           // entry may not name: its lock misuse and races are dropped by their stacks.
           "mutex:libgiognutls.so\n"
           "race:libgiognutls.so\n"
           "mutex:libgnutls.so.30\n"
           "race:libgnutls.so.30\n"
           "called_from_lib:libWPEWebKit-1.1.so.0\n"
           "called_from_lib:libWPEBackend-fdo-1.0.so.1\n"
           "called_from_lib:libwpe-1.0.so.1\n"
           "called_from_lib:libwayland-server.so.0\n";
}

// LeakSanitizer: WPE WebKit keeps a few small blocks until the program ends: the JavaScript
// context in which it hands pages' script messages to the program (made at the first message,
// the same 21 blocks whatever the number of messages and windows) and those of the scripts the
// program runs in a page. Blocks WebKit allocates itself are left out; what our code allocates
// stays watched.
extern "C" const char* __lsan_default_suppressions() { return "leak:libWPEWebKit-1.1.so.0\n"; }

#endif
