#include "app/GotoServiceDialog.h"

#include "app/AppKeys.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UITimerMessage.h"

#include <cstdlib>

GotoServiceDialog::GotoServiceDialog(UIFramework& framework, SVGContext& context, ZAZ_keypressId firstDigit, ServiceListView* view, UserPreferences&)
    : SVGDialog(framework, context, LAYOUT), m_firstDigit(firstDigit), m_view(view), m_title(framework, context), m_number(framework, context) {}

GotoServiceDialog::~GotoServiceDialog() { stopTimer(); }

bool GotoServiceDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    const RectangleDescription* title = getDescription(UString("dialogTitle"));
    if (title != nullptr) {
        m_title.overrideTextColours(title->strokeColour, title->fillColour);
        m_title.setFocus(false);
        m_title.create(0, TITLE_STRING, title->rect, 1, this);
    }
    const RectangleDescription* number = getDescription(UString("serviceNumber"));
    if (number != nullptr) {
        m_number.overrideTextColours(number->strokeColour, number->fillColour);
        m_number.setFocus(false);
        m_number.create(1, UString(m_digits.c_str()), number->rect, 1, this);
    }
    return true;
}

void GotoServiceDialog::init() {
    m_digits.clear();
    addDigit(m_firstDigit);
    armTimer();
}

void GotoServiceDialog::destroy() {
    stopTimer();
    m_number.destroy();
    m_title.destroy();
    SVGDialog::destroy();
}

bool GotoServiceDialog::addDigit(ZAZ_keypressId key) {
    int k = int(key);
    if (k < ZAZ_KEY_ZERO || k > ZAZ_KEY_ZERO + 9) return false;
    if (m_digits.size() < size_t(MAX_DIGITS)) m_digits.push_back(char('0' + (k - ZAZ_KEY_ZERO)));
    if (m_number.isCreated()) m_number.setText(UString(m_digits.c_str()));
    return true;
}

int GotoServiceDialog::viewIndexOfNumber(int number) const {
    if (m_view == nullptr || number <= 0) return NOT_FOUND;
    int service = m_view->serviceList().findFromRsn(number);
    return service < 0 ? NOT_FOUND : m_view->getViewIndex(service);
}

void GotoServiceDialog::finish() {
    stopTimer();
    endDialog(m_digits.empty() ? NOT_FOUND : viewIndexOfNumber(std::atoi(m_digits.c_str())));
}

void GotoServiceDialog::armTimer() {
    stopTimer();
    m_timer = m_framework.setTimer(targetHandle(), DIGIT_TIMEOUT_MS, DIGIT_TIMER_ID);
}

void GotoServiceDialog::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

bool GotoServiceDialog::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == DIGIT_TIMER_ID) {
        // The one-shot timer has fired: its handle is the framework's to free.
        m_timer = nullptr;
        finish();
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool GotoServiceDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (addDigit(key.key())) {
        armTimer();
    } else if (key.key() == ZAZ_KEY_SELECT) {
        finish();
    } else if (key.key() == AppKeys::EXIT) {
        stopTimer();
        endDialog(NOT_FOUND);
    } else if (key.key() == AppKeys::POWER) {
        stopTimer();
        endDialog(NOT_FOUND);
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    }
    return true;
}
