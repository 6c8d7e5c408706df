// FileOptionsMenu: the file options of the media browser's selected entry ("blue"): "Delete",
// "Rename" and, where a removable drive is there, recording features are on and the entry is no
// transport-stream file, copy and move to the recording drive or a USB drive (with one device
// straight in the main menu, with more through the "Copy" and "Move" menus, which list every
// drive but the browsed one). doMenu returns the choice (1 delete, 2 rename, 5/7 copy/move to
// the recording drive, 6/8 copy/move to USB, the drive index set when chosen in a second-level
// menu), or the menu's end: -4 a removable drive came, -(drive + 10) one went, -20 the internet
// connection was lost, -1 and -2 left by "exit" and "back". UI thread only.
#ifndef APP_MEDIABROWSER_FILEOPTIONSMENU_H
#define APP_MEDIABROWSER_FILEOPTIONSMENU_H

#include "app/MyMenu.h"
#include "app/mediabrowser/MediaFileTypes.h"

#include <memory>

class DemoApp;
class IVRARemovableDeviceInterface;
class UserPreferences;

// The menus of the file options: they also end when drives come and go or the internet
// connection is lost, and take the volume keys.
class FileOperationsMenu : public MyMenu {
public:
    enum : int { POSITION_LAYOUT = 253, DEVICE_CONNECTED = -4, INTERNET_LOST = -20 };
    FileOperationsMenu(DemoApp& app, UIFramework& framework, SVGContext& context, int menuLayout);
    bool handleMessage(const UIAnyMessage& message) override;
    // Traces where the focus moves to.
    bool preHandleKeyPressMessage(const UIKeyPressMessage& message) override;
    // Shown: drawn on the screen at once (and traced).
    void init() override;

private:
    UserPreferences* m_preferences;
};

class FileOptionsMenu {
public:
    enum : int { MAIN_LAYOUT = 251, SECOND_LAYOUT = 252 };
    enum : int {
        DELETE = 1, RENAME = 2, COPY = 3, MOVE = 4, COPY_TO_HDD = 5, COPY_TO_USB = 6, MOVE_TO_HDD = 7, MOVE_TO_USB = 8, FIRST_DRIVE_ITEM = 9
    };

    FileOptionsMenu(UIFramework& framework, SVGContext& context, DemoApp& app, IVRARemovableDeviceInterface* removable, int* driveIndex,
                    int browsedDrive, MediaFileTypes kind);
    virtual ~FileOptionsMenu();

    int doMenu(bool subMenu);
    virtual void destroy();

    // The main menu's item texts of the last run, in order (for tests).
    const std::vector<UString>& mainItems() const { return m_mainItems; }
    const std::vector<UString>& copyItems() const { return m_copyItems; }

private:
    SVGContext& m_context;
    DemoApp& m_app;
    UIFramework& m_framework;
    int m_devices;
    int* m_driveIndex;
    int m_browsedDrive;
    IVRARemovableDeviceInterface* m_removable;
    MediaFileTypes m_kind;
    FileOperationsMenu* m_menu = nullptr;
    std::vector<UString> m_mainItems, m_copyItems;
};

#endif
