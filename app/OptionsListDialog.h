// OptionsListDialog: a small list of choices (layout 87 "DialogOptionsList.svg" unless a derived
// dialog names another), the title (string 36 " Event Options " unless set) in "dialogTitle" and
// one button per entry stacked from "bgTextbox" down (from under the title in a layout without
// it); when more entries than rows fit in the panel, the rows scroll with the focus. addButton(id, stringId) adds an entry giving that id; addButton(stringId) one giving its
// position. Buttons added after create() appear at once, so a derived init() may add them. "up"
// and "down" move the focus (stopping at the ends); "select" ends the dialog with the focused
// entry's id; "menu", "exit", "previous" and "back" end it with -1; other keys are consumed.
// doMenu() runs it modally, then calls handleResult with the result. UI thread only.
#ifndef APP_OPTIONSLISTDIALOG_H
#define APP_OPTIONSLISTDIALOG_H

#include "svg_widgets_src/SVGButton.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

#include <memory>
#include <vector>

class DemoApp;

class OptionsListDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 87, TITLE_STRING = 36, BUTTON_GAP = 8, CANCELLED = -1 };
    enum : int { BACK_KEY = 620 };

    OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp& app);
    // Another layout of the same shape and another title; the application may be null.
    OptionsListDialog(UIFramework& framework, SVGContext& context, DemoApp* app, int layout, int titleString);
    ~OptionsListDialog() override;

    bool create() override;
    void init() override;
    void destroy() override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

    void addButton(int id, int stringId);
    void addButton(int stringId);
    // A text of its own rather than a UI string.
    void addButton(int id, const UString& text);
    void setTitle(int stringId) { m_titleString = stringId; }

    // Runs the list modally, then handleResult with the result; returns the result.
    int doMenu();
    // Called by doMenu after the loop has ended: the chosen id, or -1 as unsigned.
    virtual void handleResult(unsigned int) {}

    int numberOfButtons() const { return int(m_entries.size()); }
    // The position of the focused entry, -1 without entries.
    int focusedIndex() const { return m_entries.empty() ? -1 : m_focus; }
    void setFocusedIndex(int index);
    SVGTextBox& titleBox() { return m_title; }
    // The button showing the entry, null for an entry out of range or not in view.
    SVGButton* button(int index);
    // The entry in the first row.
    int firstShown() const { return m_first; }

protected:
    DemoApp* application() const { return m_app; }

private:
    struct Entry {
        int id;
        int stringId;
        UString text;
    };
    // The row rectangle of a visible position; false without a place for rows.
    bool rowRect(int row, IVRARect& rect);
    int rowsThatFit();
    // Makes the rows that fit and shows the entries from m_first on, the focused one focused.
    void showRows();

    DemoApp* m_app;
    int m_titleString;
    SVGTextBox m_title;
    std::vector<Entry> m_entries;
    std::vector<std::unique_ptr<SVGButton>> m_rows;
    int m_focus = 0;
    int m_first = 0;  // the entry in the first row
};

#endif
