// PlayListSortDialog: the recordings library's "Sort by..." pop-up (layout 96
// "DialogPopUpSelection.svg"): the nine orders of the library, the first selected whatever order
// is in use. OK ends with the chosen order (PlayListSortType), menu, exit, previous and back with
// -1; power ends with -1 and goes to the head of the UI queue. Other lists' "Sort by..." pop-ups
// are this one with orders of their own. UI thread only.
#ifndef APP_PLAYLISTSORTDIALOG_H
#define APP_PLAYLISTSORTDIALOG_H

#include "svg_widgets_src/SVGBasicListBox.h"
#include "svg_widgets_src/SVGDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class QuoltTracer;

class PlayListSortDialog : public SVGDialog {
public:
    enum : int { LAYOUT = 96, TITLE_STRING = 180 };

    PlayListSortDialog(UIFramework& framework, SVGContext& context);
    ~PlayListSortDialog() override;
    void init() override;
    bool handleMessage(const UIAnyMessage& message) override;
    void appendItem(int order, int textId) { m_list.appendItem(order, textId); }
    // The text ids of the nine orders, by order.
    static const int kOrderStrings[9];

protected:
    // The orders 0 to count - 1, each with its text id; choices traced by `tracer`.
    PlayListSortDialog(UIFramework& framework, SVGContext& context, const int* orderStrings, int count, QuoltTracer& tracer);

private:
    QuoltTracer& m_tracer;
    SVGTextBox m_title;
    SVGBasicListBox m_list;
};

#endif
