#include "ui_framework_src/UIApp.h"

#include "ui_framework_src/UIAppClientFaces.h"
#include "ui_framework_src/UICloseMessageLoopsMessage.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIModalTargetsClosedMessage.h"
#include "ui_framework_src/UINewModalTargetMessage.h"
#include "ui_framework_src/UIQuitMessage.h"

UIApp::UIApp()
    : UIMessageTarget(m_framework),
      m_control(nullptr),
      m_initialiser(nullptr),
      m_quit(false),
      m_facesGiven(false),
      m_resources(nullptr),
      m_display(nullptr) {}

UIApp::~UIApp() {
    exitRunningApplication();
    m_modalTargets.clear();
}

void UIApp::exitRunningApplication() {
    if (m_framework.currentApp() == this) m_framework.exitApplication();
}

void UIApp::setClientFaces(AnyResourceManagerInterface* resources, AnyUIAppDisplay* display) {
    m_facesGiven = true;
    m_resources = resources;
    m_display = display;
}

bool UIApp::startUI(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser) {
    if (control == nullptr) return false;
    m_initialiser = initialiser;
    m_control = control;
    if (!m_facesGiven) uiAppClientFaces(*control, m_resources, m_display);
    if (!m_framework.initialise(startFlag, m_resources, m_display)) return false;
    return m_framework.startApplication(control, this);
}

void UIApp::startApplication(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser) {
    startUI(control, startFlag, initialiser);
}

void UIApp::exitApplication() { m_framework.exitApplication(); }

AnyStandbyClient* UIApp::standbyClient() { return m_framework.standbyClient(); }

void UIApp::postMessage(AnyMessage* message, bool blocking) { m_framework.postMessage(message, blocking); }

bool UIApp::init(const UIAppInitParams&) {
    enableTargetSlot();
    return true;
}

bool UIApp::handleMessage(const UIAnyMessage& message) {
    if (message.type() != UIQuitMessage::MessageType) return false;
    return onQuit(static_cast<const UIQuitMessage&>(message));
}

bool UIApp::onQuit(const UIQuitMessage&) {
    m_quit = true;
    return true;
}

void UIApp::run() {
    bool clearCloseLoops = false;
    while (!m_quit) {
        if (m_framework.pumpMessage(clearCloseLoops)) {
            clearCloseLoops = false;
            while (m_framework.pumpMessage(false)) {
            }
        }
        if (m_quit) break;
        // The nested loops were closed: tell the application, and clear the state on the next pump.
        postMessage(new UIModalTargetsClosedMessage(targetHandle()), true);
        clearCloseLoops = true;
    }
    close();
}

bool UIApp::preHandleKeyPressMessage(const UIKeyPressMessage& message) {
    if (!m_modalTargets.empty() && m_modalTargets.back()->handleKeyPressMessage(message)) return true;
    return UIMessageTarget::preHandleKeyPressMessage(message);
}

bool UIApp::offerMessageToModalTargets(const UIAnyMessage& message) {
    for (unsigned i = m_modalTargets.size(); i > 0; --i) {
        if (m_modalTargets[i - 1]->handleMessage(message)) return true;
    }
    return false;
}

bool UIApp::preHandleCustomMessage(const UIAnyMessage& message) {
    if (offerMessageToModalTargets(message)) return true;
    return UIMessageTarget::preHandleCustomMessage(message);
}

bool UIApp::setModalTarget(UIMessageTarget& target) {
    if (!m_modalTargets.empty()) m_modalTargets.back()->setFocus(false);
    target.setFocus(true);
    m_modalTargets.push_back(&target);
    postMessage(new UINewModalTargetMessage(targetHandle()), true);
    return true;
}

bool UIApp::releaseModalTarget(UIMessageTarget& target) {
    if (m_modalTargets.empty() || m_modalTargets.back() != &target) return false;
    target.setFocus(false);
    m_modalTargets.pop_back();
    if (!m_modalTargets.empty()) m_modalTargets.back()->setFocus(true);
    return true;
}

void UIApp::closeAllModalTargets() { m_framework.pushFrontMessage(new UICloseMessageLoopsMessage); }
