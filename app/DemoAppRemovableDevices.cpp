// DemoApp's removable devices: the list the removable device messages keep, and the software
// upgrade from the USB drive connected last.
#include "app/DemoApp.h"

#include "app/mediabrowser/MediaBrowserMessages.h"

#include "ivra/IVRAControlInterface.h"
#include "porting/system/zaz_drive_slots.h"
#include "porting/system/zaz_flashburner.h"
#include "ui_framework_src/UIRemovableDeviceStateMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_removableTracer("app/removabledevices", true);

}  // namespace

void DemoApp::onRemovableDeviceState(const UIRemovableDeviceStateMessage& message) {
    const char* name = message.name() != nullptr ? message.name() : "";
    switch (message.state()) {
    case UIRemovableDeviceStateMessage::CONNECTED_READ_ONLY:
    case UIRemovableDeviceStateMessage::CONNECTED_READ_WRITE: {
        RemovableDeviceMode mode = message.state() == UIRemovableDeviceStateMessage::CONNECTED_READ_ONLY ? REMOVABLE_DEVICE_READ_ONLY : REMOVABLE_DEVICE_READ_WRITE;
        if (m_removable.add(message.device_type(), mode, name, message.drive_number(), message.file_system_type())) {
            m_lastConnectedDrive = int(message.drive_number());
            // An open media browser lists the new drive.
            framework().pushFrontMessage(new MediaBrowserRemovableDeviceConnectedMessage);
        }
        break;
    }
    case UIRemovableDeviceStateMessage::DISCONNECTED:
        m_removable.remove(name);
        framework().pushFrontMessage(new MediaBrowserRemovableDeviceDisconnectedMessage(int(message.drive_number())));
        break;
    }
    trace_output(&s_removableTracer, 3, 1, 0, trace_string("removable devices: %d\n", m_removable.getNumberOfRemovableDevices()));
}

bool DemoApp::handleRemoveableDeviceSoftwareUpdate(bool& found) {
    found = false;
    if (m_lastConnectedDrive < 0) return true;
    IVRAControlInterface* control = controlInterface();
    if (control == nullptr) return false;
    const char* directory = getUsbMountPoint(uint8_t(m_lastConnectedDrive));
    UString dcf;
    control->getDCFName(dcf);
    bool forced = false;
    long newVersion = 0;
    if (directory == nullptr || *directory == '\0' ||
        !control->searchForSoftwareUpgrade(directory, long(ZAZ_SoftwareVersion()), dcf.isEmpty() ? "" : dcf.charArray(), &forced, &newVersion)) {
        return false;
    }
    // A file was found. The file upgrade dialog that would ask the viewer and write the image is
    // not part of this application yet: the operation is stopped, as after a declined upgrade.
    found = true;
    trace_output(&s_removableTracer, 3, 1, 0, trace_string("upgrade file found (version %lx): no file upgrade dialog\n", newVersion));
    control->stopUpgradeSoftwareOperation();
    return false;
}
