// UpgradeOptionsDialog: the "Upgrade options" dialog (layout 113) that the configuration menu opens
// from its receiver-upgrade row. Three rows: "Automatic scanning" (the preferences' automatic
// over-air upgrade search, changed in memory; the menu writes it when it closes), "Scan for
// upgrade" (the internet search, then, when the viewer agrees, the over-air search) and "USB
// Upgrade" (the upgrade from the USB drive connected last, through the application). "up"/"down"
// tell the menu which help to show (11, 12, 13). Every ending gives 0; "exit" and "power" are put
// back in front of the queue for the menu. UI thread only.
#ifndef APP_UPGRADEOPTIONSDIALOG_H
#define APP_UPGRADEOPTIONSDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <memory>
#include <string>

class AnyConfigModeHost;
class AnyUpgradeHost;
class ConfigurationDialog;
class DemoApp;
class UIKeyPressMessage;

class UpgradeOptionsDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 113, TITLE_STRING = 383, ROWS = 3, CANCELLED_NOTICE_MS = 3000 };
    enum Row { AUTO_SCAN_ROW = 0, SCAN_ROW = 1, USB_ROW = 2 };
    // Results of the internet search that matter here.
    enum : int { WEB_SEARCH_STANDBY = 1, WEB_SEARCH_CANCELLED = 2 };
    // Results of the over-air search.
    enum : int { SEARCH_STANDBY = 1 };

    // In the receiver, over the configuration menu (defined in DemoAppUpgradeHost.cpp).
    UpgradeOptionsDialog(UIFramework& framework, SVGContext& context, DemoApp& app, ConfigurationDialog& menu);
    // Over any host (owned: both are deleted with the dialog).
    UpgradeOptionsDialog(UIFramework& framework, SVGContext& context, AnyUpgradeHost& host, AnyConfigModeHost& menu, bool owned = false);
    ~UpgradeOptionsDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;
    // The automatic-scanning box and the scan button drawn active or inactive.
    virtual void setWidgetActiveState(bool active);

    SVGSelectionBox& autoScanBox() { return m_autoScan; }
    SVGButton& scanButton() { return m_scanButton; }
    SVGButton& usbButton() { return m_usbButton; }
    // The focused row (Row), -1 when none.
    int focusedRow() const;
    // The text of the last prompt shown, empty when none (tests).
    const std::string& lastPrompt() const { return m_lastPrompt; }

private:
    bool onLeftRightPress(const UIKeyPressMessage& key);
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onSelectPress();
    bool prev();
    bool exitAndRelayKeypress(const UIKeyPressMessage& key);
    bool onPassDownKeyPress(const UIKeyPressMessage& key);
    void scanForUpgrade();
    void broadcastSearch();
    void usbUpgrade();
    // A prompt run modally; with the rows inactive around it when asked.
    int runPrompt(int stringId, int mode, bool focusLeft, bool inactiveAround);
    void showCancelledNotice();
    int helpModeForFocus();

    AnyUpgradeHost* m_host;
    AnyConfigModeHost* m_menu;
    std::unique_ptr<AnyUpgradeHost> m_ownedHost;
    std::unique_ptr<AnyConfigModeHost> m_ownedMenu;
    SVGTextBox m_title;
    SVGTextBox m_labels[ROWS];
    SVGSelectionBox m_autoScan;
    SVGButton m_scanButton;
    SVGButton m_usbButton;
    UIGroup m_labelGroup;
    UIGroup m_controlGroup;
    int m_controlCount = 0;
    Row m_rowAt[ROWS];
    std::string m_lastPrompt;
};

#endif
