/*
 * Builds the file options as a main menu with two second-level menus and turns the user's pick
 * into one result code. FileOptionsMenu::doMenu() fills the menus from the device count, the
 * browsed drive and the control interface, runs the main one and, on COPY or MOVE, the matching
 * second one. Item ids are positive and double as results, while FileOperationsMenu ends itself
 * with negative codes on drive and connection messages, so both travel through the same int. A
 * drive picked in a second-level menu goes out through m_driveIndex.
 */
#include "app/mediabrowser/FileOptionsMenu.h"

#include "app/DemoApp.h"
#include "app/InternetDisconnectedMessage.h"
#include "app/UserPreferences.h"
#include "app/mediabrowser/MediaBrowserMessages.h"
#include "ivra/IVRAControlInterface.h"
#include "ivra/IVRARemovableDeviceInterface.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>
#include <string>

namespace {
QuoltTracer s_tracer("app/mediabrowser/fileoptionsmenu", true);
enum : int {
    TEXT_FILE_OPERATIONS = 206, TEXT_DELETE = 1033, TEXT_RENAME = 797, TEXT_COPY = 557, TEXT_MOVE = 612, TEXT_COPY_TO_HDD = 858, TEXT_COPY_TO_USB = 62,
    TEXT_MOVE_TO_HDD = 890, TEXT_MOVE_TO_USB = 798
};
enum : int { KEY_VOLUME_UP = 544, KEY_VOLUME_DOWN = 545 };
}  // namespace

FileOperationsMenu::FileOperationsMenu(DemoApp& app, UIFramework& framework, SVGContext& context, int menuLayout)
    : MyMenu(framework, context, menuLayout), m_preferences(&app.preferences()) {
    setPositionSVGName(POSITION_LAYOUT);
}

void FileOperationsMenu::init() {
    MyMenu::init();
    m_framework.updateDisplay();
    trace_output(&s_tracer, 3, 1, 0, trace_string("menu \"%s\" shown\n", getTitle().charArray()));
}

bool FileOperationsMenu::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    // The selection is read on both sides of the base call, because the base handles the key that
    // may move it.
    int before = getSelectedItemIndex();
    bool used = MyMenu::preHandleKeyPressMessage(message);
    int after = getSelectedItemIndex();
    if (after != before) trace_output(&s_tracer, 3, 1, 0, trace_string("menu \"%s\": focus on %d\n", getTitle().charArray(), after));
    return used;
}

bool FileOperationsMenu::handleMessage(const UIAnyMessage& message) {
    switch (message.type()) {
    case MEDIA_BROWSER_DEVICE_DISCONNECTED_MESSAGE:
        // The drive number is folded into the result: losing drive 3 ends the menu with -13.
        endMenu(-(static_cast<const MediaBrowserRemovableDeviceDisconnectedMessage&>(message).drive_number() + 10));
        return true;
    case MEDIA_BROWSER_DEVICE_CONNECTED_MESSAGE:
        endMenu(DEVICE_CONNECTED);
        return true;
    case InternetDisconnectedMessage::MessageType:
        endMenu(INTERNET_LOST);
        return true;
    case UIKeyPressMessage::MessageType: {
        int key = static_cast<const UIKeyPressMessage&>(message).key();
        // Volume keys are used up here and leave the menu open; other keys go on to MyMenu.
        if (key == KEY_VOLUME_UP && m_preferences != nullptr) {
            m_preferences->increaseVolume();
            return true;
        }
        if (key == KEY_VOLUME_DOWN && m_preferences != nullptr) {
            m_preferences->decreaseVolume();
            return true;
        }
        break;
    }
    default: break;
    }
    return MyMenu::handleMessage(message);
}

// The device count is taken once, here; doMenu() does not ask for it again. A null removable gives
// 0, and that keeps doMenu() out of the copy and move block, where m_removable is used without a
// check.
FileOptionsMenu::FileOptionsMenu(UIFramework& framework, SVGContext& context, DemoApp& app, IVRARemovableDeviceInterface* removable, int* driveIndex,
                                 int browsedDrive, MediaFileTypes kind)
    : m_context(context),
      m_app(app),
      m_framework(framework),
      m_devices(removable != nullptr ? removable->getNumberOfRemovableDevices() : 0),
      m_driveIndex(driveIndex),
      m_browsedDrive(browsedDrive),
      m_removable(removable),
      m_kind(kind) {}

// A virtual call from a destructor runs this class's own destroy(), so an override in a derived
// class is not reached from here.
FileOptionsMenu::~FileOptionsMenu() { destroy(); }

// Also run at the start of doMenu(), so every run begins with a new main menu. Clearing the
// pointer allows repeated calls.
void FileOptionsMenu::destroy() {
    delete m_menu;
    m_menu = nullptr;
}

int FileOptionsMenu::doMenu(bool subMenu) {
    destroy();
    UIResourceManager* resources = m_framework.resourceManager();
    auto text = [&](int id) { return resources != nullptr ? resources->lookupString(id) : UString(); };
    m_menu = new FileOperationsMenu(m_app, m_framework, m_context, MAIN_LAYOUT);
    m_menu->setTitle(TEXT_FILE_OPERATIONS);
    m_menu->setSubMenu(subMenu);
    FileOperationsMenu copyMenu(m_app, m_framework, m_context, SECOND_LAYOUT);
    copyMenu.setTitle(TEXT_COPY);
    FileOperationsMenu moveMenu(m_app, m_framework, m_context, SECOND_LAYOUT);
    moveMenu.setTitle(TEXT_MOVE);
    m_mainItems.clear();
    m_copyItems.clear();
    // The menu gets the text id, while the looked-up text goes only into m_mainItems; without a
    // resource manager those entries are empty but the menu items are still added.
    auto mainItem = [&](int id, int textId) {
        m_menu->appendSVGMenuItem(id, textId, nullptr);
        m_mainItems.push_back(text(textId));
    };

    IVRAControlInterface* control = m_framework.uiControlInterface();
    bool dvr = control != nullptr && control->isDvrEnabled();
    if (m_kind != MB_TRANSPORT_STREAM && m_devices > 0 && dvr) {
        // Drive 0 is the recording drive: only from another drive is it offered as a target.
        if (m_browsedDrive != 0) {
            if (m_devices == 1) {
                mainItem(COPY_TO_HDD, TEXT_COPY_TO_HDD);
                mainItem(MOVE_TO_HDD, TEXT_MOVE_TO_HDD);
            } else {
                mainItem(COPY, TEXT_COPY);
                mainItem(MOVE, TEXT_MOVE);
                copyMenu.appendSVGMenuItem(COPY_TO_HDD, UString("HDD"), nullptr);
                moveMenu.appendSVGMenuItem(MOVE_TO_HDD, UString("HDD"), nullptr);
                m_copyItems.push_back(UString("HDD"));
            }
        } else if (m_devices == 1) {
            mainItem(COPY_TO_USB, TEXT_COPY_TO_USB);
            mainItem(MOVE_TO_USB, TEXT_MOVE_TO_USB);
        } else {
            mainItem(COPY, TEXT_COPY);
            mainItem(MOVE, TEXT_MOVE);
        }
        // With one device the second-level menus stay empty; they are not opened then, since the
        // main menu holds no COPY or MOVE item.
        if (m_devices >= 2) {
            int first = m_removable->getFirstRemovableDriveNumber();
            for (int i = 0; i < m_devices; ++i) {
                int drive = m_removable->getDrive(i);
                // The skipped drive leaves a gap in the ids instead of moving the later ones up,
                // so an id still gives the device index.
                if (drive == m_browsedDrive) continue;
                char label[32];
                // The label counts from the first removable drive number: if that is 2, drive 3
                // reads "USB Drive 2".
                snprintf(label, sizeof label, "USB Drive %d", drive - first + 1);
                // Copy and move ids lie in two adjoining ranges of m_devices each. With three
                // devices copy uses 9 to 11 and move 12 to 14, so device 1 is 10 or 13.
                copyMenu.appendSVGMenuItem(FIRST_DRIVE_ITEM + i, UString(label), nullptr);
                moveMenu.appendSVGMenuItem(FIRST_DRIVE_ITEM + m_devices + i, UString(label), nullptr);
                m_copyItems.push_back(UString(label));
            }
        }
    }
    mainItem(DELETE, TEXT_DELETE);
    mainItem(RENAME, TEXT_RENAME);

    std::string shown;
    for (const UString& item : m_mainItems) shown += (shown.empty() ? "" : "|") + std::string(item.charArray());
    trace_output(&s_tracer, 3, 1, 0, trace_string("file options: %s\n", shown.c_str()));
    int result = m_menu->doMenu();
    if (result == COPY || result == MOVE) {
        // The main menu leaves the screen before the second-level one takes its place.
        m_framework.updateDisplay();
        std::string second;
        for (const UString& item : m_copyItems) second += (second.empty() ? "" : "|") + std::string(item.charArray());
        trace_output(&s_tracer, 3, 1, 0, trace_string("%s to: %s\n", result == COPY ? "copy" : "move", second.c_str()));
    }
    // The second menu's result replaces the first, its negative end codes included; leaving it
    // does not lead back to the main menu.
    if (result == COPY) result = copyMenu.doMenu();
    else if (result == MOVE) result = moveMenu.doMenu();
    // Undoes the id ranges: with three devices 13 is not below 12, so the index is 13 - 9 - 3 = 1
    // and the result MOVE_TO_USB. A USB choice made directly in the main menu skips this and
    // leaves *m_driveIndex untouched.
    if (result >= FIRST_DRIVE_ITEM) {
        if (result < FIRST_DRIVE_ITEM + m_devices) {
            if (m_driveIndex != nullptr) *m_driveIndex = result - FIRST_DRIVE_ITEM;
            result = COPY_TO_USB;
        } else {
            if (m_driveIndex != nullptr) *m_driveIndex = result - FIRST_DRIVE_ITEM - m_devices;
            result = MOVE_TO_USB;
        }
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string("file options of kind %d on drive %d: %d\n", int(m_kind), m_browsedDrive, result));
    return result;
}
