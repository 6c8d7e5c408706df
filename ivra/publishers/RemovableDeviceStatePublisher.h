// RemovableDeviceStatePublisher: removable devices connected (read-only or read-write) and
// disconnected.
#ifndef IVRA_PUBLISHERS_REMOVABLEDEVICESTATEPUBLISHER_H
#define IVRA_PUBLISHERS_REMOVABLEDEVICESTATEPUBLISHER_H

#include "ivra/publishers/AnyRemovableDeviceStatePublisher.h"
#include "ivra/publishers/AnyRemovableDeviceStateListener.h"
#include "ivra/publishers/PublisherOf.h"

class RemovableDeviceStatePublisher : public PublisherOf<AnyRemovableDeviceStatePublisher, AnyRemovableDeviceStateListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format);
    void deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format);
    void deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type);
};

#endif
