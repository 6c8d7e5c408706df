#include "ui_framework_src/UIFramework.h"

#include "ivra/IVRAControlInterface.h"
#include "ui_framework_src/UIAnyMessage.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIFrameworkControlInterface.h"
#include "ui_framework_src/UIFrameworkTask.h"
#include "ui_framework_src/UIQuitMessage.h"
#include "ui_framework_src/UIRunAppMessage.h"

UIFramework::UIFramework() : m_task(nullptr), m_bridge(nullptr), m_widgetsVisible(true) {}

UIFramework::~UIFramework() {
    if (m_task != nullptr && (m_task->currentApp() != nullptr || m_bridge != nullptr)) exitApplication();
    delete m_task;
}

bool UIFramework::initialise(bool startFlag, AnyResourceManagerInterface* resources, AnyUIAppDisplay* display) {
    if (m_task == nullptr) m_task = new UIFrameworkTask(*this);
    return m_task->initialise(startFlag, resources, display);
}

bool UIFramework::startApplication(IVRAControlInterface* control, UIApp* app) {
    if (control == nullptr || m_task == nullptr) return false;
    m_task->setControlInterface(control);
    // Events heard from now on are queued for the application the run message starts.
    if (app != nullptr && m_bridge == nullptr) m_bridge = new UIFrameworkControlInterface(*control, *app->appMessageDispatcher());
    m_task->postMessage(new UIRunAppMessage(app), true);
    return true;
}

void UIFramework::exitApplication() {
    if (m_task == nullptr) return;
    m_task->postMessage(new UIQuitMessage, true);
    m_task->waitForAppExit();
    delete m_bridge;
    m_bridge = nullptr;
}

bool UIFramework::postMessage(AnyMessage* message, bool blocking) {
    if (m_task == nullptr) {
        delete message;
        return false;
    }
    return m_task->postMessage(message, blocking);
}

bool UIFramework::pumpMessage(bool clearCloseLoops) { return m_task != nullptr && m_task->pumpMessage(clearCloseLoops); }

void UIFramework::pushFrontMessage(UIAnyMessage* message) {
    if (m_task == nullptr) {
        delete message;
        return;
    }
    m_task->pushFrontMessage(message);
}

UIApp* UIFramework::currentApp() const { return m_task != nullptr ? m_task->currentApp() : nullptr; }
AnyStandbyClient* UIFramework::standbyClient() const { return m_task; }
IVRAControlInterface* UIFramework::uiControlInterface() const { return m_task != nullptr ? m_task->uiControlInterface() : nullptr; }
bool UIFramework::setPalette(const IVRAPaletteResource& palette) { return m_task != nullptr && m_task->setPalette(palette); }
bool UIFramework::setPalette(int paletteId) { return m_task != nullptr && m_task->setPalette(paletteId); }
bool UIFramework::decodeFonts(const UIResourceTable& table) { return m_task != nullptr && m_task->decodeFonts(table); }
hal::AnyBitmapFont* UIFramework::getFont(unsigned int fontId) const {
    return m_task != nullptr ? m_task->getFont(fontId) : nullptr;
}
bool UIFramework::setTeletextFont(int fontId) {
    IVRAControlInterface* control = uiControlInterface();
    if (control == nullptr) return false;
    return control->setTeletextFont(fontId == -1 ? nullptr : getFont(unsigned(fontId)));
}
UIResourceManager* UIFramework::resourceManager() const { return m_task != nullptr ? &m_task->resourceManager() : nullptr; }
UIWindowBuilder* UIFramework::windowBuilder() const { return m_task != nullptr ? &m_task->windowBuilder() : nullptr; }
IVRAPaletteResource UIFramework::getPalette() const { return m_task != nullptr ? m_task->getPalette() : IVRAPaletteResource(); }
bool UIFramework::updateDisplay() { return m_task != nullptr && m_task->updateDisplay(); }
bool UIFramework::requestOSD() { return m_task != nullptr && m_task->requestOSD(); }
bool UIFramework::releaseOSD() { return m_task != nullptr && m_task->releaseOSD(); }

UITimerHandle* UIFramework::setTimer(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs, int timerId) {
    return m_task != nullptr ? m_task->setTimer(target, delayMs, timerId) : nullptr;
}

bool UIFramework::killTimer(UITimerHandle* handle) { return m_task != nullptr && m_task->killTimer(handle); }
bool UIFramework::osdIsTrueColour() const { return m_task != nullptr && m_task->osdIsTrueColour(); }
unsigned UIFramework::osdWidth() const { return m_task != nullptr ? m_task->osdWidth() : 0; }
unsigned UIFramework::osdHeight() const { return m_task != nullptr ? m_task->osdHeight() : 0; }
AnyCommandThread* UIFramework::commandThread() const { return m_task != nullptr ? m_task->commandThread() : nullptr; }

bool UIFramework::isUIThread() const { return m_task != nullptr && m_task->isUIThread(); }
