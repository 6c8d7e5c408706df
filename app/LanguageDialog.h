// LanguageDialog: the "Language" screen (navigation code 29, layout 83): three rows, menu, audio
// and subtitle language, each a chooser over the languages permitted for the preferences' country
// (LanguageHelper). "up"/"down" move between the rows, "left"/"right" change the row's language;
// "select" stores the three choices in the preferences, writes them to persistent storage and
// ends with 1. The full-screen dialog's keys leave without storing (result 0); after "previous"
// the screen goes back to the settings menu (wasLeftByPrevious). A stored language
// the country does not offer shows its first language. UI thread only.
#ifndef APP_LANGUAGEDIALOG_H
#define APP_LANGUAGEDIALOG_H

#include "app/LanguageHelper.h"
#include "app/SVGFullScreenDialog.h"
#include "svg_widgets_src/SVGSelectionBox.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIGroup.h"

class LanguageDialog : public SVGFullScreenDialog {
public:
    enum : int { LAYOUT = 83, TITLE_STRING = 982, NAVIGATION_CODE = 29, ROWS = 3 };
    enum Row { MENU_ROW = 0, AUDIO_ROW = 1, SUBTITLE_ROW = 2 };

    LanguageDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences);
    ~LanguageDialog() override;

    void init() override;
    void destroy() override;
    bool handleMessage(const UIAnyMessage& message) override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    const ArrayOfLanguageCodeItem& languages() const { return m_languages; }
    SVGSelectionBox& chooser(Row row) { return m_choosers[row]; }
    SVGTextBox& label(Row row) { return m_labels[row]; }
    int focusedRow() const { return m_group.getSelectedTargetIndex(); }

private:
    void storeChoices();

    LanguageHelper m_helper;
    ArrayOfLanguageCodeItem m_languages;
    SVGTextBox m_labels[ROWS];
    SVGSelectionBox m_choosers[ROWS];
    UIGroup m_group;
};

#endif
