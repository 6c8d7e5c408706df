// UIFrameworkTask: the UI thread "UIFrameworkTask" and its queue of 512 messages. It runs the
// application the middleware starts, pumps UI messages for the application's loop and for the
// nested loops of modal dialogs, keeps the UI timers, closes the queue to ordinary traffic while
// the receiver goes into standby, and asks the UI application client for the OSD and redraws.
// Application code reaches it through the UIFramework facade.
//
// A blocking post never waits: a message that meets a full queue is kept, in order, and queued
// as the pump makes room. Only a remote key and the browser's questions, whose posters wait for
// an answer, are refused at once (their messages answer "no").
#ifndef UI_FRAMEWORK_SRC_UIFRAMEWORKTASK_H
#define UI_FRAMEWORK_SRC_UIFRAMEWORKTASK_H

#include "ivra/AnyStandbyClient.h"
#include "ivra/IVRAPaletteResource.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UIWindowBuilder.h"
#include "utilities/MessageQueue.h"
#include "utilities/ZidadMutex.h"
#include "utilities/ZidadThread.h"
#include "utilities/ZidadThreadTarget.h"

#include <atomic>
#include <thread>
#include <deque>
#include <vector>

class AnyCommandThread;
class AnyMessage;
class AnyRemoteKeyPressResultCallback;
class AnyResourceManagerInterface;
class AnyUIAppDisplay;
class IVRAControlInterface;
class UIApp;
class UIBitmapFont;
class UIResourceTable;
class UICommandThreadAdapter;
class UIFramework;
class UITimerMessage;
struct UITimerHandle;

namespace hal {
class AnyBitmapFont;
class AnyFactory;
class AnyPaletteAPI;
class Renderer;
}  // namespace hal

class UIFrameworkTask : public AnyStandbyClient, public ZidadThreadTarget {
public:
    static const int QueueCapacity = 512;
    static const int StackSize = 0x28000;
    static const int ThreadPriority = 4;
    // The pause of the poster after a refused remote key has been answered "not handled".
    static const int RefusedKeyPauseMs = 25;

    explicit UIFrameworkTask(UIFramework& framework);
    // From a thread other than the UI thread: kills the timers, ends the thread (the terminate
    // message passes the standby gate) and deletes what is still queued.
    ~UIFrameworkTask() override;

    // Keeps the start flag and the application client's two faces (either may be null: the OSD
    // and display steps then do nothing), makes the font set, switches pixel blending off, makes
    // the queue, locks and command adapter, and starts the thread. False at the first step that
    // fails.
    bool initialise(bool startFlag, AnyResourceManagerInterface* resources, AnyUIAppDisplay* display);

    // Any thread: 0 closes the gate, anything else opens it.
    void standbyStatus(Status status) override;
    // Any thread; the task takes the message. False when it was refused (deleted, or its remote
    // key answered "not handled"): the gate closed, or the queue full and not blocking.
    virtual bool postMessage(AnyMessage* message, bool blocking);
    void threadMain() override;

    // UI thread: the message is taken before anything queued; one waiting earlier is deleted.
    void pushFrontMessage(AnyMessage* message);
    // UI thread: dispatches one message; false tells the caller's loop to end.
    bool pumpMessage(bool clearCloseLoops);
    // Any thread but the UI thread: returns when no application runs.
    void waitForAppExit();
    // Any thread: how many messages wait in the queue now (tests, diagnostics).
    unsigned queuedMessages();

    // One-shot timer for a target; none when the timer service refuses or no application runs.
    UITimerHandle* setTimer(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs, int timerId);
    // False for a handle that is not registered.
    bool killTimer(UITimerHandle* handle);

    // Offers one key to the current application and answers a pending remote key.
    void handleKeyPressMessage(ZAZ_keypressId key);

    bool requestOSD();
    bool releaseOSD();
    bool updateDisplay();
    bool setPalette(const IVRAPaletteResource& palette);
    // The palette resource of the current resource table; an id it does not hold sets nothing.
    bool setPalette(int paletteId);
    IVRAPaletteResource getPalette();
    // Decodes the table's fonts into the font set with the client's graphics factory.
    bool decodeFonts(const UIResourceTable& table);
    // A decoded font, or none.
    hal::AnyBitmapFont* getFont(unsigned int fontId) const;
    UIResourceManager& resourceManager() { return m_resourceManager; }
    UIWindowBuilder& windowBuilder() { return m_windowBuilder; }

    void setControlInterface(IVRAControlInterface* control) { m_control = control; }
    IVRAControlInterface* uiControlInterface() const { return m_control; }
    AnyResourceManagerInterface* resourceClient() const { return m_resources; }
    AnyUIAppDisplay* uiAppDisplay() const { return m_display; }
    UIApp* currentApp() const { return m_currentApp.load(); }
    UIFramework& uiFramework() const { return m_framework; }
    AnyCommandThread* commandThread() const;
    // Whether the caller runs on the UI thread (false before the thread has started).
    bool isUIThread() const { return m_threadId.load() == std::this_thread::get_id(); }
    hal::Renderer* uiRenderer() const;
    hal::AnyFactory* factory() const;
    hal::AnyPaletteAPI* palette() const;
    unsigned osdWidth() const;
    unsigned osdHeight() const;
    bool osdIsTrueColour() const;

private:
    UIFrameworkTask(const UIFrameworkTask&) = delete;
    UIFrameworkTask& operator=(const UIFrameworkTask&) = delete;

    static void timerCallback(void* handle);
    static bool passesGate(int type);
    static bool refusedWhenFull(int type);

    // Refusal of a post: answers a remote key, hands a timer's handle back, deletes the message.
    void refuse(AnyMessage* message);
    // Moves kept messages into the queue while it has room.
    void queueKeptMessages();
    // Frees the handles of timer messages that were refused.
    void freeDroppedTimerHandles();
    // Takes a timer message's handle off the list; true when it was there. The handle is freed.
    bool takeTimer(const UITimerMessage& message);
    AnyMessage* nextMessage();
    void runApplication(UIApp* app);
    void discardQueued();

    UIFramework& m_framework;
    UIBitmapFont* m_fonts;
    UIResourceManager m_resourceManager;
    UIWindowBuilder m_windowBuilder;
    MessageQueue m_queue;
    ZidadThread m_thread;
    AnyMessage* m_pushedFront;
    std::atomic<UIApp*> m_currentApp;
    std::atomic<std::thread::id> m_threadId{};
    bool m_quitSeen;
    bool m_closeLoops;
    IVRAControlInterface* m_control;
    UICommandThreadAdapter* m_commandAdapter;
    AnyRemoteKeyPressResultCallback* m_pendingKeyResult;
    bool m_remoteKeyPending;
    bool m_osdReleased;
    AnyResourceManagerInterface* m_resources;
    AnyUIAppDisplay* m_display;
    ZidadMutex m_standbyLock;
    ZidadMutex m_timerLock;
    bool m_gated;
    bool m_startFlag;
    bool m_timerServiceInUse;
    std::vector<UITimerHandle*> m_timers;
    // Messages of blocking posts that met a full queue, oldest first; guarded by m_keptLock.
    ZidadMutex m_keptLock;
    std::deque<AnyMessage*> m_kept;
    // Handles of timer messages the queue refused; freed on the UI thread. Guarded by m_keptLock.
    std::vector<UITimerHandle*> m_droppedTimers;
};

#endif
