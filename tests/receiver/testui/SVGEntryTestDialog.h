// SVGEntryTestDialog: the entries dialog of the SVG test UI ("svgui entries"): three text entry
// boxes from the widgets' fixture layouts, a date (25/12/2024 form), a PIN of four digits and a
// name of eight places (spaces at first) typed by multi-tap (the cursor moved on with "right"). Keys go to the
// entry that has the focus; "exit" gives the focus to the next entry and, after the last, ends
// the run. It writes
//   "svg test ui: entries open", "svg test ui: focus <entry>",
//   "svg test ui: <entry> key <k> handled <0|1> text <text> cursor <c>".
#ifndef TESTS_RECEIVER_TESTUI_SVGENTRYTESTDIALOG_H
#define TESTS_RECEIVER_TESTUI_SVGENTRYTESTDIALOG_H

#include "svg_widgets_src/BasicTextEditHelper.h"
#include "svg_widgets_src/SVGContext.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextEntryBox.h"

#include <array>

class SVGEntryTestDialog : public SVGDialog {
public:
    // The entries draw with the widget context's services and the UK multi-tap map.
    SVGEntryTestDialog(UIFramework& framework, SVGContext& widgets);
    void init() override;
    bool onKeyPress(const UIKeyPressMessage& key) override;

private:
    void focus(int index);
    // The entries in focus order: date, PIN, name.
    std::array<SVGTextEntryBox*, 3> entries() { return {&m_date, &m_pin, &m_name}; }

    BasicTextEditHelper m_helper;
    SVGContext m_entryContext;
    SVGTextEntryBox m_date;
    SVGTextEntryBox m_pin;
    SVGTextEntryBox m_name;
    int m_focus = 0;
};

#endif
