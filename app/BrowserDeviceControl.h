// BrowserDeviceControl: the receiver's settings as the device-control and display-control browser
// plug-ins reach them (daved/AnyBrowserDeviceControl.h), over the menu application's user
// preferences and the control interface.
//
// The plug-ins call on the browser engine's thread while the preferences belong to the UI thread,
// and the UI thread may be waiting for the engine: so the engine side never waits. It reads a
// copy of the settings that the UI thread keeps up to date (refresh(), called at start, after
// every change of the preferences and when new IP settings arrive), and a change is checked
// against the ranges, written into the copy at once (so that it reads back) and carried out on the
// UI thread as the menus would (a command message to this target; a change the UI queue refuses,
// full or closed in standby, is answered false and the copy keeps the old value): the menu
// language and TV type through the preferences (the TV type also switches the video conversion and the set's aspect),
// the volume through the preferences' volume (the control interface's volume), the SCART mode as
// the output settings menu sets it, the display format as the TV's video conversion, the HDMI
// resolution through the control interface first and stored only when the output took it. After
// each change the copy is read again, so that a change the receiver refused does not stay.
#ifndef APP_BROWSERDEVICECONTROL_H
#define APP_BROWSERDEVICECONTROL_H

#include "daved/AnyBrowserDeviceControl.h"
#include "ivra/IPParams.h"
#include "ui_framework_src/UIMessageTarget.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class IVRAControlInterface;
class UserPreferences;

class BrowserDeviceControl : public UIMessageTarget, public AnyBrowserDeviceControl {
public:
    // ipSettings: the wired device's last IP settings (null: none yet), read on the UI thread.
    BrowserDeviceControl(UIFramework& framework, UserPreferences& preferences, IVRAControlInterface& control,
                         std::function<const IPParams*()> ipSettings);
    ~BrowserDeviceControl() override;

    // UI thread: reads the settings into the copy the engine side answers from.
    void refresh();

    // Runs the changes the engine side posted (UI thread).
    bool handleMessage(const UIAnyMessage& message) override;

    // AnyBrowserDeviceControl (any thread).
    bool getSetting(Setting setting, int& value) override;
    bool setSetting(Setting setting, int value) override;
    std::string macAddress() override;
    std::string menuLanguage() override;
    bool setMenuLanguage(const std::string& code) override;
    std::string ipSettings() override;

    // The range check of a setting's value.
    static bool isValid(Setting setting, int value);

private:
    enum { SETTINGS = HDMI_RESOLUTION + 1 };
    struct Copy {
        int settings[SETTINGS] = {};
        std::string language;
        std::vector<std::string> languages;  // the menus' languages
        std::string mac;
        std::string ip;
    };
    // False when the UI queue refused the change (it will not be made).
    bool post(std::function<void()> change);
    void apply(Setting setting, int value);

    UserPreferences& m_preferences;
    IVRAControlInterface& m_control;
    std::function<const IPParams*()> m_ipSettings;
    std::mutex m_lock;
    Copy m_copy;
    // Changes posted and not yet carried out, per setting and of the language (under m_lock): a
    // refresh after another change keeps the copy's value of these, which the page wrote.
    int m_pending[SETTINGS] = {};
    int m_languagePending = 0;
};

#endif
