#include "app/PasswordDialog.h"

#include "app/DialogTextPlace.h"
#include "app/UserPreferences.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

namespace {

// What the entry did, for the console: its opening, the digits typed and a wrong PIN.
QuoltTracer s_tracer("app/passworddialog", false);

}  // namespace

PasswordDialog::PasswordDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, const char* title)
    : SVGDialog(framework, context, LAYOUT), m_preferences(preferences), m_title(framework, context), m_entry(framework, context) {
    if (title != nullptr) {
        m_titleText = UString(title);
    } else if (framework.resourceManager() != nullptr) {
        framework.resourceManager()->lookupString(DEFAULT_TITLE_STRING, m_titleText);
    }
}

PasswordDialog::~PasswordDialog() { stopTimers(); }

bool PasswordDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    if (DialogTextPlace::create(*this, m_title, "dialogTitle", 0, m_titleText)) {
        const RectangleDescription* place = getDescription(UString("dialogTitle"));
        // The digits take a line of the same height under the title.
        IVRARect r = place->rect;
        IVRARect below(r.topLeft().x, r.bottomRight().y + r.height(), r.bottomRight().x, r.bottomRight().y + 2 * r.height());
        m_entry.overrideTextColours(place->strokeColour, place->fillColour);
        m_entry.setFocus(false);
        m_entry.create(1, UString(""), below, 1, this);
    }
    return true;
}

void PasswordDialog::init() {
    trace_output(&s_tracer, 3, 1, 0, trace_string("asks the PIN\n"));
    m_digits.clear();
    m_wrongPin = false;
    showDigits();
    armIdleTimer();
}

void PasswordDialog::destroy() {
    stopTimers();
    SVGDialog::destroy();
}

void PasswordDialog::armIdleTimer() {
    if (m_idleTimer != nullptr) m_framework.killTimer(m_idleTimer);
    m_idleTimer = m_framework.setTimer(targetHandle(), IDLE_TIMEOUT_MS, IDLE_TIMER_ID);
}

void PasswordDialog::stopTimers() {
    if (m_idleTimer != nullptr) m_framework.killTimer(m_idleTimer);
    if (m_wrongPinTimer != nullptr) m_framework.killTimer(m_wrongPinTimer);
    m_idleTimer = nullptr;
    m_wrongPinTimer = nullptr;
}

void PasswordDialog::showDigits() {
    if (m_entry.isCreated()) m_entry.setText(UString(std::string(m_digits.size(), '*').c_str()));
}

bool PasswordDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && (message.id() == IDLE_TIMER_ID || message.id() == WRONG_PIN_TIMER_ID)) {
        // A one-shot timer has fired: its handle is the framework's to free.
        if (message.id() == IDLE_TIMER_ID) m_idleTimer = nullptr;
        else m_wrongPinTimer = nullptr;
        stopTimers();
        endDialog(0);
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool PasswordDialog::onKeyPress(const UIKeyPressMessage& key) {
    // While "Wrong PIN" shows, the dialog only waits for its end.
    if (m_wrongPin) return true;
    int k = int(key.key());
    if (k >= ZAZ_KEY_ZERO && k <= ZAZ_KEY_ZERO + 9) {
        if (m_digits.size() < size_t(PIN_LENGTH)) m_digits.push_back(char('0' + (k - ZAZ_KEY_ZERO)));
        showDigits();
        armIdleTimer();
        trace_output(&s_tracer, 3, 1, 0, trace_string("%u digits\n", unsigned(m_digits.size())));
    } else if (k == ZAZ_KEY_SELECT) {
        if (m_digits.size() == size_t(PIN_LENGTH) && m_preferences.isUserPin(m_digits.c_str())) {
            stopTimers();
            endDialog(1);
            return true;
        }
        m_wrongPin = true;
        stopTimers();
        if (m_entry.isCreated()) m_entry.setText(WRONG_PIN_STRING);
        m_wrongPinTimer = m_framework.setTimer(targetHandle(), WRONG_PIN_SHOWN_MS, WRONG_PIN_TIMER_ID);
        trace_output(&s_tracer, 3, 1, 0, trace_string("wrong PIN shows %s\n", m_entry.getText().isEmpty() ? "" : m_entry.getText().charArray()));
    } else if (k == ZAZ_KEY_EXIT) {
        stopTimers();
        endDialog(0);
    }
    return true;
}
