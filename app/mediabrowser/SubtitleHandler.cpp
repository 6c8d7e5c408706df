/*
 * Shows subtitle lines by giving the same text to two overlapping boxes, one dark and one light,
 * and starting a timer that empties them. Lines are accepted only between init and deinit, and a
 * new line restarts the timer. The boxes stay in place between lines; only their text changes.
 */
#include "app/mediabrowser/SubtitleHandler.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIMediaPlayerSubtitleMessage.h"
#include "ui_framework_src/UITextBoxStyle.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

namespace {
QuoltTracer s_tracer("app/mediabrowser/subtitlehandler", true);

// Palette 0 of the resource table: 0 transparent, 1 black, 2 white.
enum : unsigned char { TRANSPARENT = 0, SHADOW_COLOUR = 1, TEXT_COLOUR = 2 };

// No frame, no fill; the text centred at the foot with wide side margins and room below it.
UITextBoxStyle subtitleStyle(unsigned char colour) {
    UITextBoxStyle style;
    // Both the fill and the text background are transparent, so the shadow box and the video are
    // not covered by the text box's area.
    style.windowStyle.fillColour = TRANSPARENT;
    style.noFrame = true;
    style.textStyle.fontId = SubtitleHandler::FONT;
    style.textStyle.textColour = colour;
    style.textStyle.backgroundColour = TRANSPARENT;
    style.textStyle.lineSpacing = 30;
    style.textStyle.leftMargin = 30;
    style.textStyle.rightMargin = 30;
    style.textStyle.topMargin = 0;
    style.textStyle.bottomMargin = 50;
    style.textStyle.horizontalJustification = 0;
    style.textStyle.verticalJustification = 2;
    style.textStyle.clipping = 2;
    return style;
}
}  // namespace

SubtitleHandler::SubtitleHandler(UIFramework& framework)
    : UIMessageTarget(framework), m_text(framework), m_shadow(framework), m_hideTimer(framework, HIDE_TIMER) {}

SubtitleHandler::~SubtitleHandler() { deinit(); }

// Both boxes come out the same size, so the same text breaks into lines at the same places in
// each. On 1280 by 720, top is 450: the text box runs from 0,450 to 1278,718 and the shadow from
// 2,452 to 1280,720.
void SubtitleHandler::boxes(int osdWidth, int osdHeight, IVRARect& text, IVRARect& shadow) {
    const int top = osdHeight * 5 / 8;
    shadow = IVRARect(2, top + 2, osdWidth, osdHeight);
    text = IVRARect(0, top, osdWidth - 2, osdHeight - 2);
}

bool SubtitleHandler::init() {
    if (m_initialised) return true;
    IVRARect textRect, shadowRect;
    boxes(int(m_framework.osdWidth()), int(m_framework.osdHeight()), textRect, shadowRect);
    // The second create is skipped when the first fails. Destroying both afterwards covers either
    // case, and m_initialised stays false so that init can be tried again.
    if (!m_shadow.create(0, UString(), shadowRect, nullptr, nullptr, 0) || !m_text.create(0, UString(), textRect, nullptr, nullptr, 0)) {
        m_shadow.destroy();
        m_text.destroy();
        trace_output(&s_tracer, 2, 1, 0, trace_string("the subtitle boxes could not be made\n"));
        return false;
    }
    m_shadow.setStyle(subtitleStyle(SHADOW_COLOUR));
    m_text.setStyle(subtitleStyle(TEXT_COLOUR));
    enableTargetSlot();
    m_initialised = true;
    trace_output(&s_tracer, 3, 1, 0,
                 trace_string("text box %d,%d-%d,%d, shadow box %d,%d-%d,%d\n", textRect.topLeft().x, textRect.topLeft().y, textRect.bottomRight().x,
                              textRect.bottomRight().y, shadowRect.topLeft().x, shadowRect.topLeft().y, shadowRect.bottomRight().x,
                              shadowRect.bottomRight().y));
    return true;
}

// The early return lets the destructor call this after an explicit deinit. The timer is stopped
// before the boxes go because onHideTimer sets their text without checking m_initialised.
void SubtitleHandler::deinit() {
    if (!m_initialised) return;
    stopHideTimer();
    m_text.destroy();
    m_shadow.destroy();
    clearTargetSlot();
    m_initialised = false;
    m_framework.updateDisplay();
}

// Expects created boxes; the callers see to that. Both texts are set before the one display
// update, so text and shadow change together.
void SubtitleHandler::show(const UString& text) {
    m_shadow.setText(text, UI_SCROLL_TOP);
    m_text.setText(text, UI_SCROLL_TOP);
    m_framework.updateDisplay();
}

void SubtitleHandler::handleSubtitleMessage(const UIMediaPlayerSubtitleMessage& message) {
    if (!m_initialised) return;
    trace_output(&s_tracer, 3, 1, 0, trace_string("line \"%s\" for %u ms\n", message.text().charArray(), message.duration()));
    show(message.text());
    startHideTimer(message.duration());
}

void SubtitleHandler::startHideTimer(unsigned ms) {
    // Stopping first keeps the previous line's time from cutting the new one short: a 3000 ms line
    // replaced after 2000 ms by another of 3000 ms is cleared at 5000 ms, not at 3000.
    m_hideTimer.stop();
    m_hideTimer.start(targetHandle(), ms);
}

void SubtitleHandler::stopHideTimer() { m_hideTimer.stop(); }

void SubtitleHandler::onHideTimer() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("line cleared\n"));
    show(UString());
}

bool SubtitleHandler::handleMessage(const UIAnyMessage& message) {
    // The type alone does not tell whose timer it was; fired checks that it is this one, and other
    // timer messages go on to the base class.
    if (message.type() == UITimerMessage::MessageType && m_hideTimer.fired(message)) {
        onHideTimer();
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}
