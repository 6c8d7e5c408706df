// The hooks the engine's HbbTV add-on binds by their plain names: carousel files for "dvb:"
// addresses (through the installed DavedDsmccHandler), the AIT notifications and the key set the
// receiver delivers. All run on the browser command thread.
//
// File hooks answer 0 (available / done), 2 (not arrived yet: event 5 with the add-on's handle
// follows once it has) or 1 (error: no handler, no such file, a bad or another service's
// address). The add-on reads a file with dsmcc_read until it gets length 0, then closes it.
#ifndef DAVED_DAVEDADDONHOOKS_H
#define DAVED_DAVEDADDONHOOKS_H

extern "C" {

void dsmcc_start();
void dsmcc_stop();
int dsmcc_get_file(char* path, void* handle);
// Sets no MIME type; 0.
int dsmcc_get_mime_type(void* handle, char** mimeType);
int dsmcc_read(void* handle, void** data, int* length);
int dsmcc_close_file(void* handle);
int dsmcc_clear_cache();
// Stream events reach applications through the broadcast objects: these answer 1.
int dsmcc_stream_event_subscribe(const char* url, const char* eventName, void* listener);
int dsmcc_xml_stream_event_subscribe(const char* url, const char* eventName, const char* xml, void* listener);
int dsmcc_stream_event_unsubscribe(void* listener);
int dsmcc_stream_event_unsubscribe_all();
// Always the same carousel: 1.
int dsmcc_same_carousel(const char* first, const char* second);
void hbbtv_ait_start();
void hbbtv_ait_stop();
int hbbtv_ait_invalidate();
int hbbtv_ait_completed();
// All eleven key-set bits: red, green, yellow, blue, navigation, VCR, scroll, info, numeric,
// alpha, other (0x7FF).
int hbbtv_keyset_get_supported_values();
}

class DavedDsmccHandler;
// The handler the hooks use, null before InitialiseDavedDsmccHandler.
DavedDsmccHandler* installedDavedDsmccHandler();

#endif
