#include "ui_framework_src/UIFrameworkTask.h"

#include "ivra/AnyResourceManagerInterface.h"
#include "ivra/AnyUIAppDisplay.h"
#include "ivra/publishers/AnyRemoteKeyPressResultCallback.h"
#include "ui_framework_src/UIApp.h"
#include "ui_framework_src/UIBitmapFont.h"
#include "ui_framework_src/UICloseMessageLoopsMessage.h"
#include "ui_framework_src/UICommandThreadAdapter.h"
#include "ui_framework_src/UIKeyPressMessage.h"
#include "ui_framework_src/UIQuitMessage.h"
#include "ui_framework_src/UIRemoteKeyPressMessage.h"
#include "ui_framework_src/UIRunAppMessage.h"
#include "ui_framework_src/UITimerHandle.h"
#include "ui_framework_src/UITimerMessage.h"
#include "utilities/QuoltTimer.h"
#include "utilities/TerminateMessage.h"
#include "utilities/TimerHandle.h"

#include <algorithm>
#include <new>

namespace {
const int kReceiveSliceMs = 500;
const int kAppExitPollMs = 10;
// The messages that pass the standby gate besides quit and terminate.
const int kNetworkChangeMessage = 0x102A;
// The browser's questions: their posters wait for the answer.
const int kWebBrowserLaunchMessage = 0x107D;
const int kWebBrowserSupportMessage = 0x107E;
}  // namespace

UIFrameworkTask::UIFrameworkTask(UIFramework& framework)
    : m_framework(framework),
      m_fonts(nullptr),
      m_resourceManager(this),
      m_windowBuilder(this),
      m_pushedFront(nullptr),
      m_currentApp(nullptr),
      m_quitSeen(false),
      m_closeLoops(false),
      m_control(nullptr),
      m_commandAdapter(nullptr),
      m_pendingKeyResult(nullptr),
      m_remoteKeyPending(false),
      m_osdReleased(true),
      m_resources(nullptr),
      m_display(nullptr),
      m_gated(false),
      m_startFlag(false),
      m_timerServiceInUse(false) {}

bool UIFrameworkTask::initialise(bool startFlag, AnyResourceManagerInterface* resources, AnyUIAppDisplay* display) {
    m_resources = resources;
    m_display = display;
    m_fonts = new (std::nothrow) UIBitmapFont;
    if (m_fonts == nullptr) return false;
    if (!m_windowBuilder.setPixelBlending(false)) return false;
    if (!m_queue.initialise(QueueCapacity)) return false;
    if (!m_standbyLock.initialise() || !m_timerLock.initialise() || !m_keptLock.initialise()) return false;
    if (!QuoltTimerInitialise()) return false;
    m_timerServiceInUse = true;
    m_commandAdapter = new UICommandThreadAdapter(m_framework);
    m_startFlag = startFlag;
    return m_thread.initialise(this, StackSize, static_cast<ZIDAD_TaskPriority>(ThreadPriority), "UIFrameworkTask");
}

UIFrameworkTask::~UIFrameworkTask() {
    if (m_timerLock.isInitialised()) {
        std::vector<UITimerHandle*> timers;
        {
            ZidadMutexLock lock(m_timerLock);
            timers = m_timers;
        }
        for (UITimerHandle* handle : timers) killTimer(handle);
    }
    if (m_thread.isStarted()) {
        postMessage(new TerminateMessage, true);
        m_thread.waitForExit();
    }
    delete m_commandAdapter;
    m_commandAdapter = nullptr;
    discardQueued();
    delete m_pushedFront;
    m_pushedFront = nullptr;
    if (m_timerServiceInUse) QuoltTimerTerminate();
    delete m_fonts;
    m_fonts = nullptr;
}

// What the thread left: timer messages free their handles (their timers are off the list by now).
void UIFrameworkTask::discardQueued() {
    std::deque<AnyMessage*> left;
    if (m_keptLock.isInitialised()) {
        ZidadMutexLock lock(m_keptLock);
        left.swap(m_kept);
    }
    while (AnyMessage* m = m_queue.isInitialised() ? m_queue.receive(0) : nullptr) left.push_front(m);
    for (AnyMessage* m : left) {
        if (m->type() == UITimerMessage::MessageType) takeTimer(static_cast<const UITimerMessage&>(*m));
        delete m;
    }
    if (m_keptLock.isInitialised()) freeDroppedTimerHandles();
}

bool UIFrameworkTask::passesGate(int type) {
    return type == UIQuitMessage::MessageType || type == kNetworkChangeMessage || type == TerminateMessage::MessageType;
}

bool UIFrameworkTask::refusedWhenFull(int type) {
    return type == UIRemoteKeyPressMessage::MessageType || type == kWebBrowserLaunchMessage ||
           type == kWebBrowserSupportMessage;
}

bool UIFrameworkTask::postMessage(AnyMessage* message, bool blocking) {
    if (message == nullptr) return false;
    int type = message->type();
    {
        ZidadMutexLock lock(m_standbyLock);
        if (m_gated && !passesGate(type)) {
            refuse(message);
            return false;
        }
    }
    {
        ZidadMutexLock lock(m_keptLock);
        // Kept messages go first: a newer post may not overtake them.
        if (m_kept.empty() && m_queue.send(message, false)) return true;
        if (blocking && !refusedWhenFull(type)) {
            m_kept.push_back(message);
            return true;
        }
    }
    refuse(message);
    return false;
}

void UIFrameworkTask::refuse(AnyMessage* message) {
    if (UIRemoteKeyPressMessage* key = dynamic_cast<UIRemoteKeyPressMessage*>(message)) {
        if (AnyRemoteKeyPressResultCallback* callback = key->takeCallback()) {
            callback->keyPressHandled(false);
            Solvane::sleep(RefusedKeyPauseMs);
        }
    } else if (UITimerMessage* timer = dynamic_cast<UITimerMessage*>(message)) {
        // Possibly on the timer thread inside its call-back: the handle is freed on the UI thread.
        if (UITimerHandle* handle = timer->timerHandle()) {
            ZidadMutexLock lock(m_keptLock);
            m_droppedTimers.push_back(handle);
        }
    }
    delete message;
}

void UIFrameworkTask::queueKeptMessages() {
    ZidadMutexLock lock(m_keptLock);
    while (!m_kept.empty() && m_queue.send(m_kept.front(), false)) m_kept.pop_front();
}

void UIFrameworkTask::freeDroppedTimerHandles() {
    std::vector<UITimerHandle*> dropped;
    {
        ZidadMutexLock lock(m_keptLock);
        dropped.swap(m_droppedTimers);
    }
    for (UITimerHandle* handle : dropped) {
        ZidadMutexLock lock(m_timerLock);
        auto i = std::find(m_timers.begin(), m_timers.end(), handle);
        if (i != m_timers.end()) m_timers.erase(i);
        delete handle;
    }
}

bool UIFrameworkTask::takeTimer(const UITimerMessage& message) {
    UITimerHandle* handle = message.timerHandle();
    ZidadMutexLock lock(m_timerLock);
    auto i = std::find(m_timers.begin(), m_timers.end(), handle);
    bool registered = i != m_timers.end();
    if (registered) m_timers.erase(i);
    delete handle;
    return registered;
}

void UIFrameworkTask::standbyStatus(Status status) {
    ZidadMutexLock lock(m_standbyLock);
    m_gated = status == ENTERING_STANDBY;
}

AnyMessage* UIFrameworkTask::nextMessage() {
    for (;;) {
        freeDroppedTimerHandles();
        queueKeptMessages();
        if (AnyMessage* m = m_queue.receive(kReceiveSliceMs)) {
            queueKeptMessages();
            return m;
        }
    }
}

void UIFrameworkTask::threadMain() {
    m_threadId.store(std::this_thread::get_id());
    for (;;) {
        AnyMessage* m = nextMessage();
        int type = m->type();
        if (type == TerminateMessage::MessageType) {
            delete m;
            return;
        }
        if (type == UITimerMessage::MessageType) {
            if (static_cast<UITimerMessage*>(m)->timerHandle() != nullptr) takeTimer(*static_cast<UITimerMessage*>(m));
        } else if (type == UIRunAppMessage::MessageType) {
            runApplication(static_cast<UIRunAppMessage*>(m)->appToRun());
        }
        delete m;
    }
}

void UIFrameworkTask::runApplication(UIApp* app) {
    if (app == nullptr) return;
    m_currentApp.store(app);
    if (app->init(UIAppInitParams(m_startFlag))) app->run();
    m_quitSeen = false;
    m_currentApp.store(nullptr);
}

void UIFrameworkTask::waitForAppExit() {
    while (m_currentApp.load() != nullptr) ZIDAD_Sleep(kAppExitPollMs);
}

unsigned UIFrameworkTask::queuedMessages() {
    AnyMessage* oldest = nullptr;
    return m_queue.isInitialised() ? m_queue.getLast(oldest) : 0;
}

void UIFrameworkTask::pushFrontMessage(AnyMessage* message) {
    delete m_pushedFront;
    m_pushedFront = message;
}

bool UIFrameworkTask::pumpMessage(bool clearCloseLoops) {
    if (clearCloseLoops) m_closeLoops = false;
    if (m_quitSeen || m_closeLoops) return false;
    if (m_remoteKeyPending) {
        // The key's handling opened a nested loop: its poster is released now.
        if (m_pendingKeyResult != nullptr) m_pendingKeyResult->keyPressHandled(true);
        m_pendingKeyResult = nullptr;
        m_remoteKeyPending = false;
    }
    updateDisplay();
    AnyMessage* m = m_pushedFront;
    if (m != nullptr) {
        m_pushedFront = nullptr;
    } else {
        m = nextMessage();
    }
    bool result = true;
    UIApp* app = m_currentApp.load();
    switch (m->type()) {
    case UIRemoteKeyPressMessage::MessageType: {
        UIRemoteKeyPressMessage* key = static_cast<UIRemoteKeyPressMessage*>(m);
        m_pendingKeyResult = key->takeCallback();
        m_remoteKeyPending = true;
        handleKeyPressMessage(key->key());
        break;
    }
    case UIKeyPressMessage::MessageType:
        m_remoteKeyPending = false;
        handleKeyPressMessage(static_cast<UIKeyPressMessage*>(m)->key());
        break;
    case UITimerMessage::MessageType: {
        UITimerMessage* timer = static_cast<UITimerMessage*>(m);
        if (timer->timerHandle() == nullptr) break;
        UIMessageTarget* target = timer->target();
        if (takeTimer(*timer) && target != nullptr) target->handleMessage(*timer);
        break;
    }
    case UIQuitMessage::MessageType:
        m_quitSeen = true;
        if (UIAnyMessage* quit = dynamic_cast<UIAnyMessage*>(m)) {
            if (app != nullptr) app->handleMessage(*quit);
        }
        result = false;
        break;
    case UICloseMessageLoopsMessage::MessageType:
        m_closeLoops = true;
        result = false;
        break;
    default: {
        // Only UI messages have targets; anything else goes to the application.
        UIAnyMessage* ui = dynamic_cast<UIAnyMessage*>(m);
        UIMessageTarget* target = ui != nullptr ? ui->target() : nullptr;
        if (target != nullptr) {
            target->handleMessage(*ui);
        } else if (app != nullptr && ui != nullptr) {
            app->handleMessage(*ui);
        }
        break;
    }
    }
    if (m_pushedFront == m) m_pushedFront = nullptr;
    delete m;
    return result;
}

void UIFrameworkTask::handleKeyPressMessage(ZAZ_keypressId key) {
    UIKeyPressMessage message(key);
    bool consumed = false;
    if (UIApp* app = m_currentApp.load()) consumed = app->handleKeyPressMessage(message);
    if (m_remoteKeyPending) {
        if (m_pendingKeyResult != nullptr) m_pendingKeyResult->keyPressHandled(consumed);
        m_pendingKeyResult = nullptr;
        m_remoteKeyPending = false;
    }
}

void UIFrameworkTask::timerCallback(void* userData) {
    UITimerHandle* handle = static_cast<UITimerHandle*>(userData);
    // Called by name: the task may be in its destructor, killing the timers, while this runs.
    handle->task->UIFrameworkTask::postMessage(new UITimerMessage(handle->target, handle->timerId, handle), true);
}

UITimerHandle* UIFrameworkTask::setTimer(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs, int timerId) {
    UIApp* app = m_currentApp.load();
    if (app == nullptr) return nullptr;
    UITimerHandle* handle = new UITimerHandle;
    handle->target = target;
    handle->timerId = timerId;
    handle->task = this;
    ZidadMutexLock lock(m_timerLock);
    if (QuoltTimerCreate(timerCallback, handle, &handle->serviceTimerId, QUOLT_TIMER_ONE_SHOT)) {
        if (QuoltTimerStart(handle->serviceTimerId, delayMs)) {
            m_timers.push_back(handle);
            return handle;
        }
        QuoltTimerDestroy(handle->serviceTimerId);
    }
    delete handle;
    return nullptr;
}

bool UIFrameworkTask::killTimer(UITimerHandle* handle) {
    if (handle == nullptr) return false;
    ZidadMutexLock lock(m_timerLock);
    auto i = std::find(m_timers.begin(), m_timers.end(), handle);
    if (i == m_timers.end()) return false;
    m_timers.erase(i);
    // Still pending: no message will come, so the handle goes now. Fired: its message, on its
    // way, frees the handle when it is taken.
    if (QuoltTimerDestroy(handle->serviceTimerId)) delete handle;
    return true;
}

bool UIFrameworkTask::requestOSD() {
    if (m_resources == nullptr || !m_resources->requestOSD()) {
        m_osdReleased = true;
        return false;
    }
    if (m_osdReleased && m_display != nullptr) {
        m_display->setPalette();
        m_display->setOsdPosition();
    }
    m_osdReleased = false;
    return true;
}

bool UIFrameworkTask::releaseOSD() {
    if (m_resources != nullptr) m_resources->releaseOSD();
    if (m_display != nullptr) m_display->refreshFullScreenOSD();
    updateDisplay();
    m_osdReleased = true;
    return true;
}

bool UIFrameworkTask::updateDisplay() {
    if (m_resources != nullptr) m_resources->updateResources();
    return m_display != nullptr && m_display->updateVisibleContent();
}

bool UIFrameworkTask::setPalette(const IVRAPaletteResource& palette) {
    if (m_display != nullptr) m_display->setPalette(palette);
    updateDisplay();
    return true;
}

bool UIFrameworkTask::setPalette(int paletteId) {
    IVRAPaletteResource palette;
    if (!m_resourceManager.lookupPaletteResource(paletteId, palette)) return false;
    return setPalette(palette);
}

bool UIFrameworkTask::decodeFonts(const UIResourceTable& table) {
    hal::AnyFactory* graphics = factory();
    return m_fonts != nullptr && graphics != nullptr && m_fonts->decodeFonts(table, *graphics);
}

hal::AnyBitmapFont* UIFrameworkTask::getFont(unsigned int fontId) const {
    return m_fonts != nullptr ? m_fonts->getFont(fontId) : nullptr;
}

IVRAPaletteResource UIFrameworkTask::getPalette() {
    return m_display != nullptr ? m_display->getPalette() : IVRAPaletteResource();
}

AnyCommandThread* UIFrameworkTask::commandThread() const { return m_commandAdapter; }
hal::Renderer* UIFrameworkTask::uiRenderer() const { return m_display != nullptr ? m_display->renderer() : nullptr; }
hal::AnyFactory* UIFrameworkTask::factory() const { return m_display != nullptr ? m_display->factory() : nullptr; }
hal::AnyPaletteAPI* UIFrameworkTask::palette() const { return m_display != nullptr ? m_display->paletteAPI() : nullptr; }
unsigned UIFrameworkTask::osdWidth() const { return m_display != nullptr ? m_display->osdWidth() : 0; }
unsigned UIFrameworkTask::osdHeight() const { return m_display != nullptr ? m_display->osdHeight() : 0; }
bool UIFrameworkTask::osdIsTrueColour() const {
    return m_display != nullptr && m_display->osdColourModel() != zaze::ColourModel::CLUT8;
}
