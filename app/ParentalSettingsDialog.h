// ParentalSettingsDialog: the "Parental settings" dialog (layout 88) that the configuration menu
// opens over itself once the user PIN has been given. Three rows: menu lock ("Disabled", "All
// menus", "Installation"), parental guidance (MHEG PIN protection) and "Set PIN", which opens the
// PIN change dialog. Changes go straight into the preferences; the configuration menu writes them
// when it closes. "up"/"down" tell the configuration menu which help to show. Every ending gives
// 0; "exit", "menu" and "power" are passed on to the level below. UI thread only.
#ifndef APP_PARENTALSETTINGSDIALOG_H
#define APP_PARENTALSETTINGSDIALOG_H

#include "app/AnyConfigModeHost.h"
#include "app/SVGWidgetDialog.h"
#include "porting/system/zaz_keys.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <memory>

class ConfigurationDialog;
class UserPreferences;

class ParentalSettingsDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 88, TITLE_STRING = 353, ROWS = 3 };
    enum Row { MENU_LOCK_ROW = 0, GUIDANCE_ROW, SET_PIN_ROW };

    // Opened by the configuration menu, over it (defined in ConfigurationMenuHost.cpp).
    ParentalSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, ConfigurationDialog& menu);
    // Over any host of the configuration mode (owned: false, the caller keeps it).
    ParentalSettingsDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, AnyConfigModeHost& host, bool owned = false);
    ~ParentalSettingsDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void init() override;
    void destroy() override;
    // The menu-lock box and the Set PIN button drawn active or inactive.
    virtual void setWidgetActiveState(bool active);

    SVGSelectionBox& menuLockBox() { return m_menuLock; }
    SVGSelectionBox& guidanceBox() { return m_guidance; }
    SVGButton& setPinButton() { return m_setPin; }
    int focusedRow() const;

private:
    bool onLeftPress(const UIKeyPressMessage& key);
    bool onRightPress(const UIKeyPressMessage& key);
    bool onUpDownPress(const UIKeyPressMessage& key);
    bool onSelectPress();
    bool onExitPress(ZAZ_keypressId key);
    bool onPrevPress();
    bool onMenuPress();
    bool onPassDownKeyPress(const UIKeyPressMessage& key);
    bool relayKeypressAndExit(ZAZ_keypressId key);

    UserPreferences* m_preferences;
    AnyConfigModeHost* m_menu;
    std::unique_ptr<AnyConfigModeHost> m_ownedMenu;
    bool m_writesWereHeld = false;
    SVGTextBox m_title;
    SVGTextBox m_labels[ROWS];
    SVGSelectionBox m_menuLock;
    SVGSelectionBox m_guidance;
    SVGButton m_setPin;
    UIGroup m_controlGroup;
    UIGroup m_labelGroup;
    int m_controlCount = 0;
    Row m_rowAt[ROWS];
};

#endif
