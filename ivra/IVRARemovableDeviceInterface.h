// IVRARemovableDeviceInterface: the UI's list of the removable devices connected, kept from the
// removable device state events: name (at most 49 characters), drive number, device type, mode
// and file system format per device, and the drive of the device removed last. Every operation,
// constructor and destructor included, first reports its own name to the process-wide notify hook.
// Not shared between threads.
#ifndef IVRA_IVRAREMOVABLEDEVICEINTERFACE_H
#define IVRA_IVRAREMOVABLEDEVICEINTERFACE_H

#include "ivra/publishers/PublishedTypes.h"
#include "porting/system/zaz_drives.h"

#include <cstdint>
#include <vector>

// How a device is mounted: 1 read-only, 2 read-write; 0 is no mode.
enum RemovableDeviceMode : int { REMOVABLE_DEVICE_NO_MODE = 0, REMOVABLE_DEVICE_READ_ONLY = 1, REMOVABLE_DEVICE_READ_WRITE = 2 };

class IVRARemovableDeviceInterface {
public:
    enum { NAME_SIZE = 52, MAX_NAME_LENGTH = 49 };

    IVRARemovableDeviceInterface();
    ~IVRARemovableDeviceInterface();

    // Appends a device, its name cut to 49 characters; false for mode 0 or an empty name.
    bool add(RemovableDeviceType type, RemovableDeviceMode mode, const char* name, unsigned drive, FileSystemFormatType format);
    // Removes the first device of exactly that name; its drive becomes the last disconnected.
    bool remove(const char* name);
    int getNumberOfRemovableDevices();
    // By index in the list; for an index outside it drive -1 and type 2.
    int getDrive(int index);
    RemovableDeviceType getDeviceType(int index);
    // The device name at an index, null outside the list.
    const char* getName(int index);
    int getFirstRemovableDriveNumber();
    // The newest device's drive; -1 for an empty list.
    int getDriveLastConnected();
    int getDriveLastDisconnected();
    // The mode of the last device with that drive; 0 when none.
    RemovableDeviceMode getDeviceMode(int drive);
    bool isDeviceReadOnly(int drive);
    bool isRemovableDrive(int drive);
    bool isDriveConnected(int drive);
    bool getPartitionStatistics(int drive, char partition, ZAZ_FsPartitionStatBuffer& statistics, unsigned& freeKb);

private:
    struct Device {
        char name[NAME_SIZE];
        int32_t drive;
        RemovableDeviceType type;
        RemovableDeviceMode mode;
        FileSystemFormatType format;
    };

    IVRARemovableDeviceInterface(const IVRARemovableDeviceInterface&) = delete;
    IVRARemovableDeviceInterface& operator=(const IVRARemovableDeviceInterface&) = delete;

    bool inList(int index) const { return index >= 0 && static_cast<size_t>(index) < m_devices.size(); }

    std::vector<Device> m_devices;
    int m_lastDisconnected;
};

#endif
