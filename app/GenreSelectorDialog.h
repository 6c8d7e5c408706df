// GenreSelectorDialog: the genre pop-up (layout 96 "DialogPopUpSelection.svg"): the title
// "Select Genre" and a list of genres, the item id being the genre code. "up"/"down" move in the
// list; "select" takes the selected item's genre and ends with 0; "menu"/"exit" end with -1
// keeping the default; "power" ends with -1 and is passed on to what runs next. UI thread only.
#ifndef APP_GENRESELECTORDIALOG_H
#define APP_GENRESELECTORDIALOG_H

#include "slx/core/GenreCode.h"
#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class GenreHelper;

class GenreSelectorDialog : public SVGDialog {
public:
    enum : int {
        LAYOUT = 96,
        TITLE_STRING = 300,
        ROW_FOCUSED_ACTIVE = 165,
        ROW_UNFOCUSED_ACTIVE = 166,
        ROW_FOCUSED_INACTIVE = 167,
        ROW_UNFOCUSED_INACTIVE = 168,
    };

    GenreSelectorDialog(UIFramework& framework, SVGContext& context, GenreHelper& helper);
    ~GenreSelectorDialog() override;

    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    // Adds a genre to the list (before or after init).
    void appendItem(GenreCode genre);
    void setDefaultGenre(GenreCode genre) { m_selected = genre; }
    GenreCode getSelectedGenre() const { return m_selected; }

    bool onSelectKey(const UIKeyPressMessage& key);
    bool relayKeypressAndExit(const UIKeyPressMessage& key);
    bool onQuit(const UIKeyPressMessage& key);
    bool onUpDownMessage(const UIKeyPressMessage& key);

    SVGBasicListBox& list() { return m_list; }
    SVGTextBox& titleBox() { return m_title; }

private:
    GenreHelper& m_helper;
    SVGTextBox m_title;
    SVGBasicListBox m_list;
    GenreCode m_selected = GENRE_UNCLASSIFIED;
    int m_defaultIndex = 0;  // the item to select first; 0 when none
};

#endif
