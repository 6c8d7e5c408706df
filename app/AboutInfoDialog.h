// AboutInfoDialog: the "About" screen (layout 53): the title and one scrolling text (16 lines,
// layout 238 "scrollTextboxFA.svg") of the notices of the libraries the receiver uses, put
// together from the resource table's strings in the UI language in force when it opens. "up" and
// "down" scroll; "power", "select", "previous" and "back" close it with 1 (the key goes no
// further); any other key closes it with 2 and is passed on to the screen below. UI thread only.
#ifndef APP_ABOUTINFODIALOG_H
#define APP_ABOUTINFODIALOG_H

#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class DemoApp;
class UIResourceManager;

class AboutInfoDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 53, TITLE_STRING = 86, TEXT_LAYOUT = 238, VISIBLE_LINES = 16 };

    // The application and the flag change nothing on this screen.
    AboutInfoDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, DemoApp& app, bool flag);
    AboutInfoDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences);
    ~AboutInfoDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;

    // The notices in the current UI language.
    static UString licenceText(UIResourceManager& resources);
    SVGTextBox& textBox() { return m_text; }

private:
    bool onUpDownKey(const UIKeyPressMessage& key);
    bool relayKeypressAndExit(const UIKeyPressMessage& key);

    SVGTextBox m_title;
    SVGTextBox m_text;
};

#endif
