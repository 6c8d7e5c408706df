/*
 * Runs the banner's life from init() to dismiss() or destroy() around two timers, a clock box and
 * an optional synopsis dialog that the banner owns. Messages enter through handleMessage, which
 * takes its own timers and a few keys and leaves the rest to the base class. A timer handle is
 * non-null only while that timer is pending, and the arming, stopping and query methods all rely
 * on this.
 */
#include "app/Banner.h"

#include "app/AnyBannerApplication.h"
#include "app/TimeDateServices.h"
#include "app/UserPreferences.h"
#include "svg_widgets_src/SVGTextBox.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"

#include <cstdio>

Banner::Banner(UIFramework& framework, SVGContext& context, int layout, AnyBannerApplication& application, bool autoDismissal)
    : SVGWidgetDialog(framework, context, layout),
      m_application(application),
      m_tunerManager(application.getTunerManager()),
      m_autoDismissal(autoDismissal),
      m_synopsisPreferred(application.getUserPreferences().synopsisLayout()) {
    // The banner stands over the picture and over running subtitles: a translucent body would let
    // the subtitle plane's bar show through it as a grey block.
    setOpaqueBody(true);
}

// Repeats the clean-up of destroy() for a banner deleted without it. The synopsis goes through
// setSynopsisDialog, which deletes it without the display update of hideSynopsisDialog.
Banner::~Banner() {
    stopTimers();
    setSynopsisDialog(nullptr);
    if (m_clock != nullptr && m_clock->isCreated()) m_clock->destroy();
    delete m_clock;
}

// Can run again on the same banner: an existing clock box is kept and created only if it is not. A
// layout without the place gets no clock box, but the clock timer still runs.
void Banner::init() {
    SVGWidgetDialog::init();
    if (const RectangleDescription* r = place("currentTime")) {
        if (m_clock == nullptr) m_clock = new SVGTextBox(m_framework, m_context);
        if (!m_clock->isCreated()) {
            m_clock->overrideTextColours(r->strokeColour, r->fillColour);
            m_clock->setTextAlignment(SVGSurface::MIDDLE_RIGHT);
            m_clock->setFocus(false);
            m_clock->create(0, UString(), r->rect, 1, this);
        }
    }
    onUpdateTime();
    if (m_autoDismissal) enableDisappear();
}

void Banner::stopTimers() {
    if (m_clockTimer != nullptr) m_framework.killTimer(m_clockTimer);
    if (m_dismissTimer != nullptr) m_framework.killTimer(m_dismissTimer);
    m_clockTimer = nullptr;
    m_dismissTimer = nullptr;
}

void Banner::destroy() {
    stopTimers();
    hideSynopsisDialog();
    if (m_clock != nullptr && m_clock->isCreated()) m_clock->destroy();
    SVGWidgetDialog::destroy();
}

void Banner::displayTime() {
    if (m_clock == nullptr || !m_clock->isCreated()) return;
    DateTime now = TimeDateServices::currentLocalTime(m_framework);
    // Before the broadcast time is received the clock reads an epoch date: show nothing then.
    if (!TimeDateServices::isTimeKnown(m_framework) || now.year() < unsigned(FIRST_CLOCK_YEAR)) return;
    char text[8];
    // The remainders keep both numbers to two digits, so the text is five characters and fits the
    // buffer.
    std::snprintf(text, sizeof text, "%02u:%02u", now.hour() % 100, now.minutes() % 100);
    // Sets the text only when it differs, since the timer fires twice a minute and the minute has
    // often not changed.
    if (m_clock->getText() != UString(text)) m_clock->setText(UString(text));
}

// Kills a pending timer before arming the next, so a call from outside the timer path never leaves
// two running.
void Banner::onUpdateTime() {
    displayTime();
    if (m_clockTimer != nullptr) m_framework.killTimer(m_clockTimer);
    m_clockTimer = m_framework.setTimer(targetHandle(), CLOCK_PERIOD_MS, CLOCK_TIMER_ID);
}

void Banner::disableDisappear() {
    if (m_dismissTimer != nullptr) m_framework.killTimer(m_dismissTimer);
    m_dismissTimer = nullptr;
}

void Banner::enableDisappear() {
    disableDisappear();
    m_dismissTimer = m_framework.setTimer(targetHandle(), DISMISS_MS, DISMISS_TIMER_ID);
}

// Takes ownership. Passing the dialog already held keeps it, and passing null just closes and
// deletes the old one.
void Banner::setSynopsisDialog(SVGDialog* dialog) {
    if (m_synopsis != nullptr && m_synopsis != dialog) {
        if (m_synopsis->isCreated()) m_synopsis->destroy();
        delete m_synopsis;
    }
    m_synopsis = dialog;
    if (m_synopsis != nullptr) m_synopsis->setOpaqueBody(true);
}

void Banner::showSynopsisDialog() {
    if (m_synopsis == nullptr) return;
    if (m_synopsis->create()) m_synopsis->init();
    m_framework.updateDisplay();
}

// Deletes the dialog as well as closing it, so showing a synopsis again needs a new one through
// setSynopsisDialog.
void Banner::hideSynopsisDialog() {
    if (m_synopsis == nullptr) return;
    setSynopsisDialog(nullptr);
    m_framework.updateDisplay();
}

// Timers stop first, so that no dismiss timer is left to end the dialog a second time.
void Banner::dismiss() {
    stopTimers();
    hideSynopsisDialog();
    endDialog(0);
}

// Relays a new message with the same key code, as the queued one has to outlive the reference
// passed in here.
bool Banner::dismissAndRelayMessage(const UIKeyPressMessage& key) {
    dismiss();
    m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

// A synopsis that is set but not yet created counts as not shown, so the key then goes to
// onShowFirst.
bool Banner::onInfoKey(const UIKeyPressMessage& key) {
    if (!isSynopsisShown()) return onShowFirst(key);
    dismiss();
    return true;
}

bool Banner::handleKeyPress(const UIKeyPressMessage& key) { return m_application.handleKeyPress(key); }

bool Banner::onKeyPress(const UIKeyPressMessage& key) {
    handleKeyPress(key);
    // A banner running modally keeps every key from the handlers below it.
    return true;
}

bool Banner::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        switch (int(key.key())) {
        case KEY_INFO:
            return onInfoKey(key);
        case KEY_VOLUME_UP:
        case KEY_VOLUME_DOWN:
        case KEY_MUTE:
        case KEY_YELLOW:
        case KEY_EXIT:
        case KEY_POWER:
        case KEY_AUX:
            return dismissAndRelayMessage(key);
        case KEY_WIDE:
            m_application.handleWideKey(key);
            return true;
        default:
            // Timer ids are small numbers that other targets may use too, so the target is
            // compared before the id.
            break;
        }
    } else if (message.type() == UITimerMessage::MessageType && message.target() == this) {
        if (message.id() == CLOCK_TIMER_ID) {
            // The one-shot timer has fired: its handle is the framework's to free.
            m_clockTimer = nullptr;
            // With the handle cleared above, this skips killTimer and only arms the next period.
            onUpdateTime();
            return true;
        }
        if (message.id() == DISMISS_TIMER_ID) {
            m_dismissTimer = nullptr;
            dismiss();
            return true;
        }
    }
    return SVGWidgetDialog::handleMessage(message);
}
