/*
 * Fills five text boxes from two sources: the clock takes the local time on a repeating timer, and
 * the rest comes from the stored channel text and event. init() creates the boxes and starts the
 * timer; updateChanInfo() later replaces the stored text and event and redraws through
 * displayEvent(). A box whose rectangle is missing from the layout stays uncreated, so the drawing
 * code checks isCreated() first. destroy() stops the timer before the boxes go, because a tick
 * writes to the clock box.
 */
#include "app/ChannelDetailInfoDialog.h"

#include "app/TextSizeFinder.h"
#include "app/TimeDateServices.h"
#include "ivra/IVRAControlInterface.h"
#include "slx/guide/ExtendedEventDescription.h"
#include "svg_widgets_src/FontFinder.h"
#include "svg_widgets_src/SVGContext.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"
#include "utilities/QuoltTracer.h"

#include <cstdio>

namespace {

// The module's tracer; the panel writes no trace lines through it.
QuoltTracer s_detailTracer("app_stb/ChannelDetailInfoDialog", true);

// Before this year the receiver's clock has not been set from the broadcast.
const unsigned kFirstSetYear = 2001;

bool detailIsLineEnd(unsigned short c) { return c == '\r' || c == '\n'; }

// Gives the index of the first line end, or -1 when there is none: "ab\rcd" gives 2.
int detailFindLineEnd(const UString& text) {
    unsigned n = text.length();
    for (unsigned i = 0; i < n; ++i) {
        if (detailIsLineEnd(text.charAt(i))) return int(i);
    }
    return -1;
}

}  // namespace

ChannelDetailInfoDialog::ChannelDetailInfoDialog(UIFramework& framework, SVGContext& context, UString& channelText, const ServiceEvent& event)
    : SVGWidgetDialog(framework, context, LAYOUT),
      m_clock(framework, context),
      m_channel(framework, context),
      m_eventName(framework, context),
      m_eventTime(framework, context),
      m_description(framework, context),
      m_event(event),
      m_channelText(channelText) {}

ChannelDetailInfoDialog::~ChannelDetailInfoDialog() {
    stopTimer();
    // Covers an owner that deletes the panel without calling destroy(). Inside a destructor the
    // call reaches this class's destroy(), not an override further down.
    if (isCreated()) destroy();
}

void ChannelDetailInfoDialog::createBox(SVGTextBox& box, const char* name, const UString& text, int lines) {
    // A layout without this rectangle leaves the box uncreated, and the panel works on without it.
    if (place(UString(name)) == nullptr) return;
    box.setFocus(false);
    SVGWidgetDialog::create(box, UString(name), text, lines);
}

void ChannelDetailInfoDialog::init() {
    SVGDialog::init();
    createBox(m_channel, "channelName", m_channelText, 1);
    createBox(m_eventName, "programName", UString(), 1);
    createBox(m_eventTime, "timeInfo", UString(), 1);
    // The four states share one layout, so a change of focus or activity does not switch the
    // drawing.
    for (SVGWindow::WIDGET_STATE state : {SVGWindow::ACTIVE_UNFOCUSED, SVGWindow::ACTIVE_FOCUSED, SVGWindow::INACTIVE_UNFOCUSED, SVGWindow::INACTIVE_FOCUSED})
        m_description.setSVGName(state, DETAIL_LAYOUT);
    createBox(m_description, "programDetail", UString(), DETAIL_LINES);
    displayTime();
    setUpdateTimer();
    displayEvent();
}

void ChannelDetailInfoDialog::destroy() {
    stopTimer();
    for (SVGTextBox* box : {&m_clock, &m_channel, &m_eventName, &m_eventTime, &m_description}) {
        if (box->isCreated()) box->destroy();
    }
    SVGWidgetDialog::destroy();
}

bool ChannelDetailInfoDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == CLOCK_TIMER_ID) {
        // A one-shot timer that fired: its handle is the framework's to free.
        m_timer = nullptr;
        onUpdateTime();
        return true;
    }
    return SVGDialog::handleMessage(message);
}

void ChannelDetailInfoDialog::onUpdateTime() {
    displayTime();
    // The timer fires once, so a tick has to arm the next one; without this the clock would stop
    // after one refresh.
    setUpdateTimer();
}

void ChannelDetailInfoDialog::displayTime() {
    DateTime now = TimeDateServices::currentLocalTime(m_framework);
    // The clock box is created on the first call rather than with the others in init(). It stays
    // empty while the clock is unset, and a later tick fills it in.
    if (!m_clock.isCreated()) createBox(m_clock, "currentTime", UString(), 1);
    if (now.year() < kFirstSetYear || !m_clock.isCreated()) return;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", unsigned(now.hour()), unsigned(now.minutes()));
    // Ticks come every 5 seconds but the text changes once a minute, so about eleven ticks in
    // twelve skip the redraw.
    if (m_clock.getText().compare(text) != 0) m_clock.setText(UString(text));
}

void ChannelDetailInfoDialog::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

void ChannelDetailInfoDialog::setUpdateTimer() {
    // Stopping first keeps at most one timer pending. handleMessage() has already cleared the
    // handle of a fired timer, so a dead handle is not killed here.
    stopTimer();
    m_timer = m_framework.setTimer(targetHandle(), CLOCK_PERIOD_MS, CLOCK_TIMER_ID);
}

void ChannelDetailInfoDialog::updateChanInfo(UString& channelText, const ServiceEvent& event) {
    // Stored even when the box does not exist yet, because init() builds the channel box from
    // m_channelText.
    m_channelText = channelText;
    if (m_channel.isCreated()) m_channel.setText(m_channelText);
    m_event = event;
    displayEvent();
}

void ChannelDetailInfoDialog::displayEvent() {
    UString name, times, description;
    if (m_event.valid()) {
        name = m_event.name();
        IVRAControlInterface* control = m_framework.uiControlInterface();
        DateTime start = m_event.startTime(), end = m_event.endTime();
        // Without a control interface the event's times are shown unconverted.
        if (control != nullptr) {
            start = control->localDateTime(start, nullptr);
            end = control->localDateTime(end, nullptr);
        }
        // Hours and minutes only: an event running past midnight reads "23:30-00:15".
        char text[32];
        std::snprintf(text, sizeof text, "%02u:%02u-%02u:%02u", unsigned(start.hour()), unsigned(start.minutes()), unsigned(end.hour()),
                      unsigned(end.minutes()));
        times = UString(text);
        ExtendedEventDescription extended;
        // When the event has no extended description the text stays empty, which clears what the
        // previous event left in the box.
        if (m_event.extendedDescription(extended)) description = extended.text;
    } else {
        UIResourceManager* resources = m_framework.resourceManager();
        if (resources != nullptr) name = resources->lookupString(NO_INFORMATION_STRING);
        // With no valid event the same string fills the name and the description, and the times
        // stay blank.
        description = name;
    }
    if (m_eventName.isCreated()) m_eventName.setText(name);
    if (m_eventTime.isCreated()) m_eventTime.setText(times);
    if (!m_description.isCreated()) return;
    // The full text goes in first because the box itself counts the lines; only a text that runs
    // over is measured and cut.
    m_description.setText(description);
    if (m_description.getNumberOfLinesOfText() > DETAIL_LINES) {
        // The box's text area: its height shared by the two lines picks the font the box draws in.
        m_description.setText(trimText(description, m_description.getTextPosition().rect, DETAIL_LINES, true));
    }
}

UString ChannelDetailInfoDialog::trimText(UString text, IVRARect rect, int lines, bool ellipsis) {
    FontFinder* fonts = m_context.getFontFinder();
    int font = fonts != nullptr ? fonts->getFont(rect.height(), 2) : 0;
    TextSizeFinder sizes(m_framework, m_context);
    UString result;
    UString rest = text;
    // Holds the final piece when the whole rest fits; pieces that were cut or ended by a line end
    // go straight into result.
    UString current;
    for (int line = 0; line < lines && !rest.isEmpty(); ++line) {
        int lineEnd = detailFindLineEnd(rest);
        UString segment = lineEnd >= 0 ? rest.left(unsigned(lineEnd)) : rest;
        unsigned length = segment.length();
        unsigned fitting = length;
        if (sizes.calculateTextWidth(segment, font, false) > LINE_WIDTH) {
            // The first character that makes the line wider than a line may be.
            fitting = 0;
            while (fitting < length && sizes.calculateTextWidth(segment.left(fitting + 1), font, false) <= LINE_WIDTH) ++fitting;
        }
        if (fitting == length) {
            if (lineEnd < 0) {
                // The whole rest fits on this line.
                current = rest;
                rest = UString();
                break;
            }
            // The carriage return ends this line; the text after it starts the next one.
            result += segment;
            rest = rest.mid(unsigned(lineEnd) + 1);
            // The separator is added only when another line follows, so the dots do not end up on
            // a line of their own.
            if (line + 1 < lines && !rest.isEmpty()) result += "\r";
            continue;
        }
        // With room for six characters, "AAAA BBBB" starts at 6, steps back to 5, just after the
        // space, and leaves "BBBB" for the next line. Without a space to go back to, the word is
        // split where it stops fitting; the last line is cut there too.
        unsigned cut = fitting;
        if (line + 1 < lines) {
            // Back to the nearest position after a space or before one.
            for (unsigned at = fitting; at > 0; --at) {
                if (segment.charAt(at - 1) == ' ' || (at < length && segment.charAt(at) == ' ')) {
                    cut = at;
                    break;
                }
            }
        }
        result += segment.left(cut);
        rest = rest.mid(cut);
    }
    result += current;
    if (ellipsis) result += "...";
    return result;
}
