// UIFramework: the one object through which the application, its windows, dialogs and widgets use
// the UI thread: posting and pumping messages, timers, the palette, the OSD and the control
// interface. A member of the application object; it owns the UI thread object and forwards
// almost every call to it.
#ifndef UI_FRAMEWORK_SRC_UIFRAMEWORK_H
#define UI_FRAMEWORK_SRC_UIFRAMEWORK_H

#include "ivra/IVRAPaletteResource.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class AnyCommandThread;
class AnyMessage;
class AnyResourceManagerInterface;
class AnyStandbyClient;
class AnyUIAppDisplay;
class IVRAControlInterface;
class UIAnyMessage;
class UIApp;
class UIFrameworkControlInterface;
class UIFrameworkTask;
class UIResourceManager;
class UIResourceTable;
class UIWindowBuilder;
namespace hal {
class AnyBitmapFont;
}
struct UITimerHandle;

class UIFramework {
public:
    UIFramework();
    // Ends an application still running, then deletes the task, which ends the UI thread.
    ~UIFramework();

    // Creates the task over this facade and returns its initialise.
    bool initialise(bool startFlag, AnyResourceManagerInterface* resources, AnyUIAppDisplay* display);
    // Hands the control interface to the task, makes the bridge that carries the middleware's
    // events to the application and its requests to the middleware, and posts the run message;
    // false without a control interface or a task.
    bool startApplication(IVRAControlInterface* control, UIApp* app);
    // Any thread but the UI thread: posts quit, waits until the application's loop has ended and
    // deletes the bridge.
    void exitApplication();
    // The bridge while an application runs; null before and after.
    UIFrameworkControlInterface* uiFrameworkControlInterface() const { return m_bridge; }

    // Any thread; the message is taken. False when it was dropped (no task, or the task refused it).
    bool postMessage(AnyMessage* message, bool blocking);
    bool pumpMessage(bool clearCloseLoops);
    void pushFrontMessage(UIAnyMessage* message);
    UIApp* currentApp() const;
    AnyStandbyClient* standbyClient() const;
    IVRAControlInterface* uiControlInterface() const;
    bool setPalette(const IVRAPaletteResource& palette);
    IVRAPaletteResource getPalette() const;
    // The current resource table's palette of that id; an id it does not hold sets nothing.
    bool setPalette(int paletteId);
    bool decodeFonts(const UIResourceTable& table);
    hal::AnyBitmapFont* getFont(unsigned int fontId) const;
    // Hands the UI font of that id (none for -1) to the control interface for teletext.
    bool setTeletextFont(int fontId);
    // None before initialise.
    UIResourceManager* resourceManager() const;
    UIWindowBuilder* windowBuilder() const;
    bool updateDisplay();
    bool requestOSD();
    bool releaseOSD();
    UITimerHandle* setTimer(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs, int timerId);
    bool killTimer(UITimerHandle* handle);
    bool osdIsTrueColour() const;
    unsigned osdWidth() const;
    unsigned osdHeight() const;
    // Commands queued there run on the UI thread.
    AnyCommandThread* commandThread() const;
    // Whether the caller runs on the UI thread.
    bool isUIThread() const;

    UIFrameworkTask* uiFrameworkTask() const { return m_task; }
    bool isUIWidgetsVisible() const { return m_widgetsVisible; }
    void setUIWidgetsVisibility(bool visible) { m_widgetsVisible = visible; }

private:
    UIFramework(const UIFramework&) = delete;
    UIFramework& operator=(const UIFramework&) = delete;

    UIFrameworkTask* m_task;
    UIFrameworkControlInterface* m_bridge;
    bool m_widgetsVisible;
};

#endif
