#include "app/GotoServiceDialog.h"

#include "app/AppKeys.h"
#include "app/DialogTextPlace.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceListView.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

#include <cstdlib>

GotoServiceDialog::GotoServiceDialog(UIFramework& framework, SVGContext& context, ZAZ_keypressId firstDigit, ServiceListView* view, UserPreferences&)
    : SVGDialog(framework, context, LAYOUT), m_firstDigit(firstDigit), m_view(view), m_title(framework, context), m_number(framework, context), m_timer(framework, DIGIT_TIMER_ID) {}

GotoServiceDialog::~GotoServiceDialog() {}

bool GotoServiceDialog::create() {
    bool fresh = !isCreated();
    if (!SVGDialog::create()) return false;
    if (!fresh) return true;
    DialogTextPlace::create(*this, m_title, "dialogTitle", 0, TITLE_STRING);
    DialogTextPlace::create(*this, m_number, "serviceNumber", 1, UString(m_digits.c_str()));
    return true;
}

void GotoServiceDialog::init() {
    m_digits.clear();
    addDigit(m_firstDigit);
    m_timer.start(targetHandle(), m_timeoutMs);
}

void GotoServiceDialog::destroy() {
    m_timer.stop();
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
    m_timer.stop();
    endDialog(m_digits.empty() ? NOT_FOUND : viewIndexOfNumber(std::atoi(m_digits.c_str())));
}

bool GotoServiceDialog::handleMessage(const UIAnyMessage& message) {
    if (m_timer.fired(message)) {
        finish();
        return true;
    }
    return SVGDialog::handleMessage(message);
}

bool GotoServiceDialog::onKeyPress(const UIKeyPressMessage& key) {
    if (addDigit(key.key())) {
        m_timer.start(targetHandle(), m_timeoutMs);
    } else if (key.key() == ZAZ_KEY_SELECT) {
        finish();
    } else if (key.key() == AppKeys::EXIT) {
        m_timer.stop();
        endDialog(NOT_FOUND);
    } else if (key.key() == AppKeys::POWER) {
        m_timer.stop();
        endDialog(NOT_FOUND);
        m_framework.pushFrontMessage(new UIKeyPressMessage(key.key()));
    }
    return true;
}
