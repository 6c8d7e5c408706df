// HelpButtonsDialog: the channel list editor's key legend (layout 120 "DialogHelpButtons.svg"),
// opened with "info": each function button and key of the editor with its icon and what it does;
// the tagging keys (yellow, green) only when the editor had its Delete or Lock button focused.
// "exit", "menu" and "info" end it with 0. The owner runs it with doModal, then destroys and deletes
// it. UI thread only.
#ifndef APP_HELPBUTTONSDIALOG_H
#define APP_HELPBUTTONSDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGImage.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>

class SVGHelpBar;

class HelpButtonsDialog : public SVGWidgetDialog {
public:
    enum : int {
        LAYOUT = 120,
        TITLE_STRING = 201,
        RETURN_STRING = 730,
        INFO_IMAGE = 131,
        ICON_COUNT = 11,
    };

    HelpButtonsDialog(UIFramework& framework, SVGContext& context, bool showTagKeys);
    ~HelpButtonsDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    void destroy() override;
    void init() override;

    SVGHelpBar* helpBar() const { return m_helpBar; }
    SVGTextBox& titleBox() { return *m_texts[0]; }
    // Legend entry i (0 Select ... 10 OK) in the order of the table in the source.
    SVGImage& icon(int i) { return *m_icons[i]; }
    SVGTextBox& text(int i) { return *m_texts[i + 1]; }

private:
    void createHelpBar();
    void createButtonTable();
    bool onInfoPress();

    SVGHelpBar* m_helpBar = nullptr;
    bool m_showTagKeys;
    std::unique_ptr<SVGImage> m_icons[ICON_COUNT];
    // The title, then one text per icon.
    std::unique_ptr<SVGTextBox> m_texts[ICON_COUNT + 1];
};

#endif
