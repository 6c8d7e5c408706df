/*
 * Funnels both public constructors into a private one that stores the device type as a plain int
 * and copies the name. Converting the middleware's type loses detail: 1 is stored as 3 and read
 * back as 2.
 */
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"

#include "utilities/QuoltStringHelpers.h"

UIRemovableDeviceStateMessage::UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, RemovableDeviceType type,
                                                             unsigned driveNumber, FileSystemFormatType fileSystem)
    : UIRemovableDeviceStateMessage(state, name, convertDeviceType(type), driveNumber, fileSystem) {}

// The cast to int selects the private constructor; passing the enumeration value itself would
// choose this constructor again.
UIRemovableDeviceStateMessage::UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, ZAZ_RemovableDeviceType type,
                                                             unsigned driveNumber, FileSystemFormatType fileSystem)
    : UIRemovableDeviceStateMessage(state, name, static_cast<int>(type), driveNumber, fileSystem) {}

UIRemovableDeviceStateMessage::UIRemovableDeviceStateMessage(RemovableDeviceState state, const char* name, int type, unsigned driveNumber,
                                                             FileSystemFormatType fileSystem)
    : m_state(state), m_name(quolt_strdup(name)), m_deviceType(type), m_driveNumber(driveNumber), m_fileSystem(fileSystem) {}

UIRemovableDeviceStateMessage::~UIRemovableDeviceStateMessage() {
    // Released as an array, so quolt_strdup must allocate with new[].
    delete[] m_name;
    m_name = nullptr;
}

RemovableDeviceType UIRemovableDeviceStateMessage::device_type() const {
    // Tests only for zero, so a porting layer type given directly also reads back as 0 or 2.
    return static_cast<RemovableDeviceType>(m_deviceType == 0 ? 0 : 2);
}

int UIRemovableDeviceStateMessage::convertDeviceType(RemovableDeviceType type) { return type == 0 ? 0 : 3; }
