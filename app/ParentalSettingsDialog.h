// ParentalSettingsDialog: the "Parental settings" dialog (layout 88) that the configuration menu
// opens over itself once the user PIN has been given. Four rows: menu lock ("Disabled", "All
// menus", "Installation"), parental guidance (MHEG PIN protection), the parental rating
// ("Disabled", or an age of 4 to 18, which the control interface takes at once: interactive
// applications read it as their rating threshold) and "Set PIN", which opens the PIN change
// dialog. Changes go straight into the preferences; the configuration menu writes them when it
// closes. "up"/"down" tell the configuration menu which help to show. Every ending gives 0;
// "exit", "menu" and "power" are passed on to the level below. UI thread only.
#ifndef APP_PARENTALSETTINGSDIALOG_H
#define APP_PARENTALSETTINGSDIALOG_H

#include "app/ConfigurationSubDialog.h"
#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGSelectionBox.h"

class ConfigurationDialog;
class UserPreferences;

class ParentalSettingsDialog : public ConfigurationSubDialog {
public:
    enum : int { LAYOUT = 88, TITLE_STRING = 353, ROWS = 4 };
    enum Row { MENU_LOCK_ROW = 0, GUIDANCE_ROW, PARENTAL_RATING_ROW, SET_PIN_ROW };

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
    SVGSelectionBox& parentalRatingBox() { return m_parentalRating; }
    SVGButton& setPinButton() { return m_setPin; }

private:
    bool onLeftPress(const UIKeyPressMessage& key);
    bool onSelectPress();

    SVGSelectionBox m_menuLock;
    SVGSelectionBox m_guidance;
    SVGSelectionBox m_parentalRating;
    SVGButton m_setPin;
};

#endif
