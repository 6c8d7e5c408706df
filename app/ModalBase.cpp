/*
 * Runs a nested message loop: doModal() pumps messages, a handler reached through the pump calls
 * endModal(), and m_ended then stops the loop with m_result as its value.
 */
#include "app/ModalBase.h"

#include "app/AppKeys.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIKeyPressMessage.h"

ModalBase::ModalBase(UIFramework& framework) : UIMessageTarget(framework) {
    // Timers and messages addressed to the handle reach the target from now on.
    enableTargetSlot();
}

ModalBase::~ModalBase() {}

bool ModalBase::handleMessage(const UIAnyMessage& message) {
    if (message.type() == UIKeyPressMessage::MessageType) {
        if (static_cast<const UIKeyPressMessage&>(message).key() == AppKeys::POWER) endModal(POWER_KEY);
        return true;
    }
    return UIMessageTarget::handleMessage(message);
}

int ModalBase::doModal() {
    UIApp* app = m_framework.currentApp();
    if (app == nullptr) return PUMP_STOPPED;
    app->setModalTarget(*this);
    // Set before init(), since endModal() is ignored while m_running is false: an init() that
    // calls endModal(5) and returns true skips the loop and gives 5.
    m_running = true;
    m_ended = false;
    m_result = PUMP_STOPPED;
    if (!init()) {
        m_running = false;
        app->releaseModalTarget(*this);
        return INIT_FAILED;
    }
    // init() may already have ended the loop.
    while (!m_ended) {
        if (!m_framework.pumpMessage(false)) {
            m_result = PUMP_STOPPED;
            break;
        }
    }
    m_running = false;
    app->releaseModalTarget(*this);
    return m_result;
}

void ModalBase::endModal(int result) {
    // The first result stands: endModal(1) followed by endModal(-2) gives 1.
    if (!m_running || m_ended) return;
    m_result = result;
    m_ended = true;
}
