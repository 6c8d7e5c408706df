// ConfigurationSubDialog: what the settings dialogs that the configuration menu opens over itself
// share. Each row is a label and a control in named rectangles of the dialog's layout; the labels
// and the controls form two focus groups moved together by "up" and "down", and each control row
// names the configuration mode that picks the menu's help while it has the focus. The automatic
// writes of the preferences are held while the dialog is open (the menu below writes on leaving)
// and given back as they were when it closes. The shared endings pass "exit", "menu" and "power"
// on to the level below, end with 0 on "previous" and "back", and hand "info" and "mute" to the
// menu. UI thread only.
#ifndef APP_CONFIGURATIONSUBDIALOG_H
#define APP_CONFIGURATIONSUBDIALOG_H

#include "app/AnyConfigModeHost.h"
#include "app/SVGWidgetDialog.h"
#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <deque>
#include <memory>
#include <vector>

class UIWindow;
class UserPreferences;

class ConfigurationSubDialog : public SVGWidgetDialog {
public:
    ~ConfigurationSubDialog() override;

    // The row of the focused control, -1 without controls.
    int focusedRow() const;

protected:
    // rows: the number of label rows; owned: the dialog deletes the host when it goes.
    ConfigurationSubDialog(UIFramework& framework, SVGContext& context, int layout, UserPreferences& preferences, AnyConfigModeHost& host,
                           bool owned, int rows);

    // The start of init(): holds the writes and makes the title.
    void openRows(int titleString);
    // The label of a row in its rectangle, with the window id given (no focus, no scroll keys).
    void createRowLabel(int row, int windowId, const char* name, int textId);
    // The row's label and control join their groups when they were made.
    void attachRow(int row, UIWindow& control, int helpMode);
    // Both groups focused on their first entry.
    void focusFirstRow();
    // Empties both groups; derived destructors call it while their controls still exist.
    void detachRows();
    // The end of destroy(), after the controls: the labels, the title and the write hold go.
    void closeRows();

    // "up"/"down" in both groups, and the help of the row they reach.
    void moveBetweenRows(const UIKeyPressMessage& key);
    // The shared endings and the keys handed to the menu; false for any other key.
    bool handleSharedKey(ZAZ_keypressId key);
    // Ends with 0 and posts the key again for the level below.
    bool relayKeypressAndExit(ZAZ_keypressId key);

    int controlCount() const { return int(m_rowAt.size()); }
    SVGTextBox& label(int row) { return m_labels[size_t(row)]; }

    UserPreferences* m_preferences;
    AnyConfigModeHost* m_menu;
    UIGroup m_labelGroup;
    UIGroup m_controlGroup;
    SVGTextBox m_title;

private:
    std::unique_ptr<AnyConfigModeHost> m_ownedMenu;
    bool m_writesWereHeld = false;
    // A deque: the labels stay where they were made (the groups keep their addresses).
    std::deque<SVGTextBox> m_labels;
    // Per control-group position: the row and its configuration mode.
    std::vector<int> m_rowAt;
    std::vector<int> m_helpModes;
};

#endif
