#include "ivra/IVRARemovableDeviceInterface.h"

#include "porting/system/zaz_drive_slots.h"
#include "utilities/AppNotify.h"

#include <cstring>

namespace {

#define REPORT() quolt::app_notify.callNotifyFunction(__func__)

const RemovableDeviceType kNoDeviceType = static_cast<RemovableDeviceType>(2);

}  // namespace

IVRARemovableDeviceInterface::IVRARemovableDeviceInterface() : m_lastDisconnected(-1) { REPORT(); }

IVRARemovableDeviceInterface::~IVRARemovableDeviceInterface() {
    quolt::app_notify.callNotifyFunction("~IVRARemovableDeviceInterface");
}

bool IVRARemovableDeviceInterface::add(RemovableDeviceType type, RemovableDeviceMode mode, const char* name, unsigned drive,
                                       FileSystemFormatType format) {
    REPORT();
    if (mode == REMOVABLE_DEVICE_NO_MODE || name == nullptr || *name == '\0') return false;
    Device device;
    std::memset(&device, 0, sizeof device);
    std::strncpy(device.name, name, MAX_NAME_LENGTH);
    device.name[MAX_NAME_LENGTH] = '\0';
    device.drive = static_cast<int32_t>(drive);
    device.type = type;
    device.mode = mode;
    device.format = format;
    m_devices.push_back(device);
    return true;
}

bool IVRARemovableDeviceInterface::remove(const char* name) {
    REPORT();
    if (name == nullptr || *name == '\0') return false;
    for (auto i = m_devices.begin(); i != m_devices.end(); ++i) {
        if (std::strcmp(i->name, name) == 0) {
            m_lastDisconnected = i->drive;
            m_devices.erase(i);
            return true;
        }
    }
    return false;
}

int IVRARemovableDeviceInterface::getNumberOfRemovableDevices() {
    REPORT();
    return static_cast<int>(m_devices.size());
}

int IVRARemovableDeviceInterface::getDrive(int index) {
    REPORT();
    return inList(index) ? m_devices[index].drive : -1;
}

RemovableDeviceType IVRARemovableDeviceInterface::getDeviceType(int index) {
    REPORT();
    return inList(index) ? m_devices[index].type : kNoDeviceType;
}

const char* IVRARemovableDeviceInterface::getName(int index) {
    REPORT();
    return inList(index) ? m_devices[index].name : nullptr;
}

int IVRARemovableDeviceInterface::getFirstRemovableDriveNumber() {
    REPORT();
    return ZAZ_GetFirstRemovableDriveNumber();
}

int IVRARemovableDeviceInterface::getDriveLastConnected() {
    REPORT();
    return m_devices.empty() ? -1 : m_devices.back().drive;
}

int IVRARemovableDeviceInterface::getDriveLastDisconnected() {
    REPORT();
    return m_lastDisconnected;
}

RemovableDeviceMode IVRARemovableDeviceInterface::getDeviceMode(int drive) {
    REPORT();
    for (auto i = m_devices.rbegin(); i != m_devices.rend(); ++i) {
        if (i->drive == drive) return i->mode;
    }
    return REMOVABLE_DEVICE_NO_MODE;
}

bool IVRARemovableDeviceInterface::isDeviceReadOnly(int drive) {
    REPORT();
    return getDeviceMode(drive) == REMOVABLE_DEVICE_READ_ONLY;
}

bool IVRARemovableDeviceInterface::isRemovableDrive(int drive) {
    REPORT();
    int first = ZAZ_GetFirstRemovableDriveNumber();
    return first >= 0 && drive >= first;
}

bool IVRARemovableDeviceInterface::isDriveConnected(int drive) {
    REPORT();
    for (const Device& device : m_devices) {
        if (device.drive == drive) return true;
    }
    return false;
}

bool IVRARemovableDeviceInterface::getPartitionStatistics(int drive, char partition, ZAZ_FsPartitionStatBuffer& statistics, unsigned& freeKb) {
    REPORT();
    if (drive < 0 || drive > 255) return false;
    uint32_t kb = 0;
    bool result = ZAZ_FsPartitionStatistics(static_cast<uint8_t>(drive), partition, &statistics) == ZAZ_FS_OK &&
                  ZAZ_FsPartitionFreeSpaceKb(static_cast<uint8_t>(drive), partition, &kb) == ZAZ_FS_OK;
    if (result) freeKb = kb;
    return result;
}
