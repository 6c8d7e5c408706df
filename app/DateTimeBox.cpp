#include "app/DateTimeBox.h"

#include "app/TimeDateServices.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/DateTime.h"

DateTimeBox::DateTimeBox(UIFramework& framework, SVGContext& context, DateTimeBoxMode mode, bool selfUpdating)
    : SVGTextBox(framework, context), m_mode(mode), m_selfUpdating(selfUpdating) {}

DateTimeBox::~DateTimeBox() { stopTimer(); }

void DateTimeBox::create(int id, const IVRARect& rect, UIWindow* parent) {
    SVGTextBox::create(id, currentText(), rect, 1, parent);
    update();
}

UString DateTimeBox::currentText() {
    DateTime now = TimeDateServices::currentLocalTime(m_framework);
    switch (m_mode) {
    case TIME:
        return TimeDateServices::getTimeString(m_framework, now, false);
    case DATE:
        return TimeDateServices::getDateString(m_framework, now, false);
    case DATE_AND_TIME:
    default: {
        UString text = TimeDateServices::getDateString(m_framework, now, false);
        text += " ";
        text += TimeDateServices::getTimeString(m_framework, now, false);
        return text;
    }
    }
}

void DateTimeBox::update() {
    if (isCreated()) {
        UString text = currentText();
        if (!(text == getText())) setText(text);
    }
    if (m_selfUpdating) {
        stopTimer();
        m_timer = m_framework.setTimer(targetHandle(), UPDATE_PERIOD_MS, UPDATE_TIMER_ID);
    }
}

bool DateTimeBox::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UITimerMessage::MessageType && message.id() == UPDATE_TIMER_ID) {
        // The one-shot timer has fired: its handle is the framework's to free.
        m_timer = nullptr;
        update();
        return true;
    }
    return SVGTextBox::handleMessage(message);
}

void DateTimeBox::stopTimer() {
    if (m_timer != nullptr) m_framework.killTimer(m_timer);
    m_timer = nullptr;
}

void DateTimeBox::destroy() {
    stopTimer();
    SVGTextBox::destroy();
}
