// AnyRemovableDeviceStateListener: what a listener of RemovableDeviceStatePublisher receives.
// Removable devices connected (read-only or read-write) and disconnected.
#ifndef IVRA_PUBLISHERS_ANYREMOVABLEDEVICESTATELISTENER_H
#define IVRA_PUBLISHERS_ANYREMOVABLEDEVICESTATELISTENER_H

#include "ivra/publishers/PublishedTypes.h"

class AnyRemovableDeviceStateListener {
public:
    virtual ~AnyRemovableDeviceStateListener() {}
    virtual void deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) = 0;
    virtual void deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) = 0;
    virtual void deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) = 0;
};

#endif
