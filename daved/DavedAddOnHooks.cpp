/*
 * Connects the C hooks to two C++ objects: the DSM-CC handler, kept in one atomic pointer, and the
 * message processor, which the AIT hooks look up on each call. The file hooks load the pointer
 * once per call and report an error while it is null. The remaining hooks give fixed answers. The
 * core installs the handler during its init and replaces it with null before destroying it.
 */
#include "daved/DavedAddOnHooks.h"

#include "daved/DavedDsmccHandler.h"
#include "daved/DavedMessageProcessor.h"

#include <atomic>

// The installed handler lives here, beside the hooks: the browser core's installation is what
// links this file into a program (the add-on binds the hooks weakly, which links nothing).
namespace {
std::atomic<DavedDsmccHandler*> g_handler{nullptr};
}

// Stores the pointer without taking ownership: the caller keeps the handler alive while it is
// installed, and null uninstalls it.
bool InitialiseDavedDsmccHandler(DavedDsmccHandler* handler) {
    g_handler.store(handler);
    return true;
}

DavedDsmccHandler* installedDavedDsmccHandler() { return g_handler.load(); }

extern "C" {

void dsmcc_start() {}
void dsmcc_stop() {}

int dsmcc_get_file(char* path, void* handle) {
    DavedDsmccHandler* handler = installedDavedDsmccHandler();
    if (handler == nullptr || !handler->open(path, handle)) return DavedDsmccHandler::kError;
    // Reached only when open() accepted the path; the availability goes back to the add-on
    // unchanged.
    return handler->isFileAvailable(handle);
}

int dsmcc_get_mime_type(void*, char** mimeType) {
    if (mimeType != nullptr) *mimeType = nullptr;
    return 0;
}

int dsmcc_read(void* handle, void** data, int* length) {
    DavedDsmccHandler* handler = installedDavedDsmccHandler();
    if (handler == nullptr) {
        // The add-on reads until it gets length 0, so this ends its loop as well.
        if (length != nullptr) *length = 0;
        return 1;
    }
    return handler->read(handle, data, length);
}

int dsmcc_close_file(void* handle) {
    DavedDsmccHandler* handler = installedDavedDsmccHandler();
    if (handler == nullptr) return 1;
    handler->close(handle);
    return 0;
}

int dsmcc_clear_cache() { return 0; }
int dsmcc_stream_event_subscribe(const char*, const char*, void*) { return 1; }
int dsmcc_xml_stream_event_subscribe(const char*, const char*, const char*, void*) { return 1; }
int dsmcc_stream_event_unsubscribe(void*) { return 1; }
int dsmcc_stream_event_unsubscribe_all() { return 1; }
int dsmcc_same_carousel(const char*, const char*) { return 1; }
void hbbtv_ait_start() {}
void hbbtv_ait_stop() {}

int hbbtv_ait_invalidate() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor ? processor->hbbtvAitInvalidate() : 0;
}

int hbbtv_ait_completed() {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    return processor ? processor->hbbtvAitCompleted() : 0;
}

int hbbtv_keyset_get_supported_values() { return 0x7FF; }
}
