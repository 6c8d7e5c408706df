// HiddenConfigurationDialog: the service screen opened by the hidden-configuration code at the
// first-time installation's TV type step (layout 117 "DialogHiddenConfiguration.svg"). It shows
// what a service engineer checks before the box is installed: the running software's version and
// build (as the control interface reports them) and the receiver's country, and the two switches
// of the hidden-menu configuration (persistent block 109): five numbered favourites lists instead
// of one, and the online film database ("TMDb Support" is then offered in the settings menu and
// the media browser may look films up). "up"/"down" move between the switches, "left"/"right"
// change the focused one at once (UserPreferences writes block 109). "exit", "menu" and "back"
// leave it (-1); "power" leaves it and is put back at the head of the UI queue for the screen
// below. doModal: -1; 0 without a current application. UI thread only.
#ifndef APP_HIDDENCONFIGURATIONDIALOG_H
#define APP_HIDDENCONFIGURATIONDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

#include <string>

class UserPreferences;

class HiddenConfigurationDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 117, LINES = 6 };
    static const char* const TITLE;

    HiddenConfigurationDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences);
    ~HiddenConfigurationDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;

    // The lines shown.
    std::string shownText() const { return m_shown; }
    // The focused switch: 0 the favourites lists, 1 the film database.
    int focusedSwitch() const { return m_switches.getSelectedTargetIndex(); }

private:
    void applySwitch(int index);

    UserPreferences& m_preferences;
    SVGTextBox m_title;
    SVGTextBox m_information;
    SVGTextBox m_favouritesLabel;
    SVGTextBox m_filmLabel;
    SVGSelectionBox m_favourites;
    SVGSelectionBox m_film;
    UIGroup m_switches;
    std::string m_shown;
};

#endif
