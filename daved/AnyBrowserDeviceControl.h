// What the device-control and display-control plug-ins reach in the receiver (through the
// DeviceControlPlugin_ and DisplayControlPlugin_ functions, daved/DeviceControlExports.h): the
// menu application gives one at start-up (DavedBrowserDeviceControl_Register). It is called on
// the browser engine's thread while a page's script runs, so it answers at once: it never waits
// for another thread (the UI thread may be waiting for the engine's).
#ifndef DAVED_ANYBROWSERDEVICECONTROL_H
#define DAVED_ANYBROWSERDEVICECONTROL_H

#include <string>

class AnyBrowserDeviceControl {
public:
    // The numeric settings and their ranges:
    //   TV_TYPE          0 4:3, 1 16:9 (the output settings menu's "TV type")
    //   VOLUME           0 to 100
    //   SCART_MODE       the TV scart's video: 0 RGB, 1 CVBS, 2 S-Video
    //   DISPLAY_FORMAT   the video conversion of the TV type: 0 to 3
    //   HDMI_RESOLUTION  1 576i, 2 576p, 4 720p, 8 1080i, 16 1080p
    enum Setting { TV_TYPE, VOLUME, SCART_MODE, DISPLAY_FORMAT, HDMI_RESOLUTION };

    virtual ~AnyBrowserDeviceControl() {}
    // The setting in force (a set value reads back at once); false when it is unknown.
    virtual bool getSetting(Setting setting, int& value) = 0;
    // Takes the value as the menus would; false (nothing changes) for a value out of range.
    virtual bool setSetting(Setting setting, int value) = 0;
    // The MAC address text of the wired device ("" when unknown).
    virtual std::string macAddress() = 0;
    // The menu (UI) language, a three-letter code such as "eng".
    virtual std::string menuLanguage() = 0;
    // False for a code that is not three lower-case letters or a language the menus do not offer.
    virtual bool setMenuLanguage(const std::string& code) = 0;
    // The wired device's IP settings as a JSON object text: "device", "mode" ("dynamic",
    // "static", "disabled" or "none"), "address", "netmask", "gateway", "dns1", "dns2".
    virtual std::string ipSettings() = 0;
};

// The receiver's control for the plug-ins (null: none; the plug-ins' calls then fail). Waits
// until a call that uses the control given before has returned, so that its owner may go after
// withdrawing it.
void DavedBrowserDeviceControl_Register(AnyBrowserDeviceControl* control);

#endif
