#include "app/PasswordChangeDialog.h"

#include "app/AppKeys.h"
#include "app/SVGWidgetDialog.h"
#include "app/UserPreferences.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <string>

namespace {

// Traces the dialog's steps; the digits typed are never traced.
QuoltTracer s_tracer("app/PasswordChangeDialog", true);

const ZAZ_keypressId kPinChangeKeyBack = 620;

}  // namespace

PasswordChangeDialog::PasswordChangeDialog(UIFramework& framework, SVGContext& context, UserPreferences& preferences, UIWindow& parent)
    : SVGDialog(framework, context, LAYOUT),
      m_preferences(preferences),
      m_parent(parent),
      m_title(framework, context),
      m_newLabel(framework, context),
      m_newPin(framework, context),
      m_confirmLabel(framework, context),
      m_confirm(framework, context),
      m_result(framework, context) {
    std::string pin = preferences.getUserPin();
    for (int i = 0; i < PIN_LENGTH; ++i) {
        unsigned char digit = i < int(pin.size()) && pin[size_t(i)] >= '0' && pin[size_t(i)] <= '9' ? (unsigned char)(pin[size_t(i)] - '0') : 0;
        m_newDigits[i] = m_confirmDigits[i] = digit;
    }
    for (SVGTextEntryBox* box : {&m_newPin, &m_confirm}) {
        box->setEntryMode(SVGTextEntryBox::PIN);
        box->setMaxNoOfChars(PIN_LENGTH);
    }
}

PasswordChangeDialog::~PasswordChangeDialog() { stopTimer(); }

void PasswordChangeDialog::init() {
    if (const RectangleDescription* place = getDescription(UString("dialogTitle"))) {
        m_title.setWrapText(false);
        m_title.setTextAlignment(SVGSurface::MIDDLE_LEFT);
        m_title.overrideTextColours(place->strokeColour, place->fillColour);
        m_title.setFocus(false);
        m_title.create(5, TITLE_STRING, place->rect, 1, this);
    }
    struct Label {
        SVGTextBox& box;
        const char* name;
        int id;
        int textId;
        bool focus;
    };
    for (const Label& l : {Label{m_newLabel, "passwordLabel", 0, NEW_PIN_STRING, true}, Label{m_confirmLabel, "confirmLabel", 2, CONFIRM_STRING, false}}) {
        const RectangleDescription* place = getDescription(UString(l.name));
        if (place == nullptr) continue;
        l.box.setWrapText(false);
        l.box.overrideTextColours(place->strokeColour, place->fillColour);
        l.box.setFocus(l.focus);
        l.box.create(l.id, l.textId, place->rect, 1, this);
    }
    struct Entry {
        SVGTextEntryBox& box;
        const char* name;
        int id;
        bool focus;
    };
    for (const Entry& e : {Entry{m_newPin, "passwordText", 1, true}, Entry{m_confirm, "confirmText", 3, false}}) {
        const RectangleDescription* place = getDescription(UString(e.name));
        if (place == nullptr) continue;
        e.box.create(e.id, SVGWidgetDialog::LEFT_ARROW_IMAGE, SVGWidgetDialog::RIGHT_ARROW_IMAGE, UString(""), place->rect, this);
        e.box.setFocus(e.focus);
    }
    if (const RectangleDescription* place = getDescription(UString("warningText"))) {
        m_result.setWrapText(false);
        m_result.overrideTextColours(place->strokeColour, place->fillColour);
        m_result.setTextAlignment(SVGSurface::MIDDLE_CENTRE);
        m_result.create(4, UString(""), place->rect, 1, this);
        m_result.setVisible(false);
    }
}

void PasswordChangeDialog::destroy() {
    stopTimer();
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_title, &m_newLabel, &m_newPin, &m_confirmLabel, &m_confirm, &m_result}) {
        if (w->isCreated()) w->destroy();
    }
    SVGDialog::destroy();
}

void PasswordChangeDialog::stopTimer() {
    if (m_closeTimer != nullptr) uiFramework().killTimer(m_closeTimer);
    m_closeTimer = nullptr;
}

bool PasswordChangeDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        const UIKeyPressMessage& key = static_cast<const UIKeyPressMessage&>(message);
        ZAZ_keypressId k = key.key();
        if (k == AppKeys::EXIT || k == AppKeys::MENU) return onMenuPress();
        if (k == AppKeys::PREVIOUS || k == kPinChangeKeyBack) return onPrevPress();
        if (k >= ZAZ_KEY_ZERO && k <= ZAZ_KEY_ZERO + 9) return onDigitPress(key);
        if (k == AppKeys::POWER) return relayKeypressAndExit(key);
        if (k == AppKeys::INFO || k == AppKeys::MUTE) return m_parent.handleKeyPressMessage(key);
    } else if (message.type() == UITimerMessage::MessageType && message.id() == CLOSE_TIMER_ID) {
        return onDisappearTimer();
    }
    return SVGDialog::handleMessage(message);
}

bool PasswordChangeDialog::onMenuPress() {
    if (m_closeTimer != nullptr) return true;
    endDialog(0);
    uiFramework().pushFrontMessage(new UIKeyPressMessage(AppKeys::MENU));
    return true;
}

bool PasswordChangeDialog::onPrevPress() {
    if (m_closeTimer != nullptr) return true;
    endDialog(0);
    return true;
}

bool PasswordChangeDialog::relayKeypressAndExit(const UIKeyPressMessage& key) {
    endDialog(0);
    uiFramework().pushFrontMessage(new UIKeyPressMessage(key.key()));
    return true;
}

bool PasswordChangeDialog::onDisappearTimer() {
    m_closeTimer = nullptr;
    endDialog(0);
    return true;
}

bool PasswordChangeDialog::onDigitPress(const UIKeyPressMessage& key) {
    if (m_closeTimer != nullptr) return true;
    bool first = m_newPin.gotFocus();
    if (!first && !m_confirm.gotFocus()) return true;
    (first ? m_newPin : m_confirm).handleKeyPressMessage(key);
    // How many digits the entry holds, never which.
    trace_output(&s_tracer, 3, 1, 0, trace_string("%s, %d digits\n", first ? "new PIN" : "confirmation", m_digitCount + 1));
    if (m_digitCount < PIN_LENGTH - 1) {
        ++m_digitCount;
        return true;
    }
    m_digitCount = 0;
    if (first) {
        m_newPin.setFocus(false);
        m_newLabel.setFocus(false);
        m_confirm.setFocus(true);
        m_confirmLabel.setFocus(true);
        return true;
    }
    for (SVGWindow* w : std::initializer_list<SVGWindow*>{&m_newPin, &m_confirm, &m_newLabel, &m_confirmLabel}) {
        if (w->isCreated()) w->setVisible(false);
    }
    bool agree = comparePasswords();
    if (agree) {
        char pin[PIN_LENGTH + 1];
        for (int i = 0; i < PIN_LENGTH; ++i) pin[i] = char('0' + m_confirmDigits[i]);
        pin[PIN_LENGTH] = '\0';
        m_preferences.setUserPin(pin);
        std::memset(pin, 0, sizeof pin);
    }
    if (m_result.isCreated()) {
        m_result.setText(agree ? PIN_CHANGED_STRING : NO_MATCH_STRING);
        m_result.setVisible(true);
    }
    trace_output(&s_tracer, 3, 1, 0, trace_string(agree ? "PIN changed\n" : "PIN entries differ\n"));
    m_closeTimer = uiFramework().setTimer(targetHandle(), m_resultMs, CLOSE_TIMER_ID);
    return true;
}

bool PasswordChangeDialog::comparePasswords() {
    const UString& first = m_newPin.getText();
    const UString& second = m_confirm.getText();
    int length = int(first.length());
    for (int i = 0; i < length && i < PIN_LENGTH; ++i) {
        unsigned short a = first.charAt(unsigned(i));
        unsigned short b = unsigned(i) < second.length() ? second.charAt(unsigned(i)) : 0;
        m_newDigits[i] = (unsigned char)(a >= '0' && a <= '9' ? a - '0' : 0);
        m_confirmDigits[i] = (unsigned char)(b >= '0' && b <= '9' ? b - '0' : 0);
    }
    // Both entries hold four digits here: the fourth digit of each moved the dialog on.
    if (length != PIN_LENGTH || second.length() != unsigned(PIN_LENGTH)) return false;
    return std::memcmp(m_newDigits, m_confirmDigits, PIN_LENGTH) == 0;
}
