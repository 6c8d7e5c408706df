// ChannelSynopsisDialog: the synopsis pane the channel banner opens above itself (layout 110
// "DialogTVBanner.svg"): the event's name as title, its times, and its description over several
// lines. Shown without a modal run; the banner that made it closes it. UI thread only.
#ifndef APP_CHANNELSYNOPSISDIALOG_H
#define APP_CHANNELSYNOPSISDIALOG_H

#include "app/SVGWidgetDialog.h"
#include "svg_widgets_src/SVGTextBox.h"

class ChannelSynopsisDialog : public SVGWidgetDialog {
public:
    enum : int { LAYOUT = 110, TEXT_LINES = 3 };

    ChannelSynopsisDialog(UIFramework& framework, SVGContext& context, const UString& title, const UString& times, const UString& text);
    ~ChannelSynopsisDialog() override;

    bool create() override;
    void destroy() override;

    SVGTextBox& titleBox() { return m_title; }
    SVGTextBox& timeBox() { return m_time; }
    SVGTextBox& textBox() { return m_text; }

private:
    UString m_titleText;
    UString m_timesText;
    UString m_synopsisText;
    SVGTextBox m_title;
    SVGTextBox m_time;
    SVGTextBox m_text;
};

#endif
