// ChannelDetailInfoDialog: the small panel the channel list editor keeps beside its list (layout
// 121 "DialogChannelDetailInfo.svg"): the highlighted service's number and name, the local clock
// (refreshed every 5 s while the panel exists) and the name, times and description of the event
// now on that service, the description cut to two lines. Never run modally: the owner creates and
// initialises it, updates it as the highlight moves and destroys it. UI thread only.
#ifndef APP_CHANNELDETAILINFODIALOG_H
#define APP_CHANNELDETAILINFODIALOG_H

#include "app/SVGWidgetDialog.h"
#include "slx/guide/ServiceEvent.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ivra/IVRARect.h"
#include "utilities/UString.h"

struct UITimerHandle;

class ChannelDetailInfoDialog : public SVGWidgetDialog {
public:
    enum : int {
        LAYOUT = 121,
        DETAIL_LAYOUT = 122,
        NO_INFORMATION_STRING = 584,
        CLOCK_TIMER_ID = 0,
        CLOCK_PERIOD_MS = 5000,
        DETAIL_LINES = 2,
        // The widest line of a cut description, whatever the box's width.
        LINE_WIDTH = 620,
    };

    ChannelDetailInfoDialog(UIFramework& framework, SVGContext& context, UString& channelText, const ServiceEvent& event);
    ~ChannelDetailInfoDialog() override;

    bool handleMessage(const UIAnyMessage& message) override;
    bool create() override { return SVGDialog::create(); }
    void init() override;
    void destroy() override;

    // The channel box shows the new text and the event's name, times and description follow.
    void updateChanInfo(UString& channelText, const ServiceEvent& event);

    // The text cut to at most `lines` lines of LINE_WIDTH pixels in the font of the rectangle's
    // height shared by two lines, breaking at a space where a line other than the last allows it;
    // "..." appended with ellipsis. A carriage return ends its line (the text after it starts the
    // next line, kept apart by one carriage return in the result).
    UString trimText(UString text, IVRARect rect, int lines, bool ellipsis);

    SVGTextBox& clockBox() { return m_clock; }
    SVGTextBox& channelBox() { return m_channel; }
    SVGTextBox& eventNameBox() { return m_eventName; }
    SVGTextBox& eventTimeBox() { return m_eventTime; }
    SVGTextBox& descriptionBox() { return m_description; }
    bool isClockTimerRunning() const { return m_timer != nullptr; }

private:
    void onUpdateTime();
    void displayTime();
    void setUpdateTimer();
    void stopTimer();
    void displayEvent();
    // A box in the named rectangle's colours, read-only (drawn unfocused).
    void createBox(SVGTextBox& box, const char* name, const UString& text, int lines);

    SVGTextBox m_clock;
    SVGTextBox m_channel;
    SVGTextBox m_eventName;
    SVGTextBox m_eventTime;
    SVGTextBox m_description;
    ServiceEvent m_event;
    UString m_channelText;
    UITimerHandle* m_timer = nullptr;
};

#endif
