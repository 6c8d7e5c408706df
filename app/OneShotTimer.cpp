/*
 * Keeps at most one timer per object by killing the old one before arming the next.
 */
#include "app/OneShotTimer.h"

#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UITimerMessage.h"

void OneShotTimer::start(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs) {
    stop();
    m_handle = m_framework.setTimer(target, delayMs, m_id);
}

void OneShotTimer::stop() {
    if (m_handle != nullptr) m_framework.killTimer(m_handle);
    m_handle = nullptr;
}

bool OneShotTimer::fired(const UIAnyMessage& message) {
    // Another timer's message has a different id and leaves the handle alone.
    if (message.type() != UITimerMessage::MessageType || message.id() != m_id) return false;
    m_handle = nullptr;
    return true;
}
