// GLib, GIO, libsoup, GSSDP and GUPnP are Debian's builds, not built for ThreadSanitizer: their
// worker threads (name resolution, the GLib worker) hand data to the kit's main context through
// synchronisation inside those libraries that ThreadSanitizer cannot see. Accesses made from
// within them are therefore not judged; the kit's own code and the glue stay checked.
extern "C" const char* __tsan_default_suppressions() {
    return "called_from_lib:libglib-2.0.so.0\n"
           "called_from_lib:libgio-2.0.so.0\n"
           "called_from_lib:libgobject-2.0.so.0\n"
           "called_from_lib:libsoup-3.0.so.0\n"
           "called_from_lib:libgssdp-1.6.so.0\n"
           "called_from_lib:libgupnp-1.6.so.0\n"
           "called_from_lib:libgupnp-av-1.0.so.3\n"
           "called_from_lib:libxml2.so.2\n";
}
