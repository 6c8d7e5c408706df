// HiddenConfigurationDialog: the service screen opened by the hidden-configuration code at the
// first-time installation's TV type step (layout 117 "DialogHiddenConfiguration.svg"). It shows
// what a service engineer checks before the box is installed: the running software's version and
// build (as the control interface reports them) and the receiver's country. Nothing on it
// changes a setting. "exit", "menu" and "back" leave it (-1); "power" leaves it and is put back
// at the head of the UI queue for the screen below. doModal: -1; 0 without a current application.
// UI thread only.
#ifndef APP_HIDDENCONFIGURATIONDIALOG_H
#define APP_HIDDENCONFIGURATIONDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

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

private:
    UserPreferences& m_preferences;
    SVGTextBox m_title;
    SVGTextBox m_information;
    std::string m_shown;
};

#endif
