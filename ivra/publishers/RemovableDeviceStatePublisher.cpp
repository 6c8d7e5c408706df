#include "ivra/publishers/RemovableDeviceStatePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/RemovableDeviceStatePublisher", false);

}  // namespace

void RemovableDeviceStatePublisher::deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    notify(&AnyRemovableDeviceStateListener::deviceConnectedReadOnly, name, drive, type, format);
}

void RemovableDeviceStatePublisher::deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    notify(&AnyRemovableDeviceStateListener::deviceConnectedReadWrite, name, drive, type, format);
}

void RemovableDeviceStatePublisher::deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) {
    notify(&AnyRemovableDeviceStateListener::deviceDisconnected, name, drive, type);
}
