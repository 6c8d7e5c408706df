// UIRemovableDeviceStateMessage: a removable device was connected (read-only or read-write) or
// disconnected. It owns a copy of the device's name (never null).
#ifndef UI_FRAMEWORK_SRC_UIREMOVABLEDEVICESTATEMESSAGE_H
#define UI_FRAMEWORK_SRC_UIREMOVABLEDEVICESTATEMESSAGE_H

#include "ivra/publishers/PublishedTypes.h"
#include "porting/system/zaz_drive_slots.h"
#include "ui_framework_src/UIAnyMessage.h"

class UIRemovableDeviceStateMessage : public UIAnyMessage {
public:
    static constexpr int MessageType = 0x1024;
    enum RemovableDeviceState : int { CONNECTED_READ_ONLY = 0, CONNECTED_READ_WRITE = 1, DISCONNECTED = 2 };
    // The middleware's device type, converted to the porting layer's.
    UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, RemovableDeviceType type, unsigned driveNumber,
                                  FileSystemFormatType fileSystem);
    UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, ZAZ_RemovableDeviceType type, unsigned driveNumber,
                                  FileSystemFormatType fileSystem);
    ~UIRemovableDeviceStateMessage() override;
    int type() const override { return MessageType; }
    RemovableDeviceState state() const { return m_state; }
    const char* name() const { return m_name; }
    // The device type in the middleware's terms: 0 stays 0, any other becomes 2.
    RemovableDeviceType device_type() const;
    unsigned drive_number() const { return m_driveNumber; }
    FileSystemFormatType file_system_type() const { return m_fileSystem; }
    // The middleware's device type as the porting layer's code: 0 stays 0, any other becomes 3
    // (a code the porting layer's enumeration does not name, so it is kept as a number).
    static int convertDeviceType(RemovableDeviceType type);

private:
    UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, int type, unsigned driveNumber, FileSystemFormatType fileSystem);
    UIRemovableDeviceStateMessage(const UIRemovableDeviceStateMessage&) = delete;
    UIRemovableDeviceStateMessage& operator=(const UIRemovableDeviceStateMessage&) = delete;

    RemovableDeviceState m_state;
    char* m_name;
    // The porting layer's device code.
    int m_deviceType;
    unsigned m_driveNumber;
    FileSystemFormatType m_fileSystem;
};

#endif
