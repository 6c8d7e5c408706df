// UIApp: the base of the UI application. It is the middleware's SolvaneUser (started once at the
// end of start-up), the dispatcher through which messages for it are posted, and the root target
// of the UI: it keeps the stack of modal targets (dialogs running nested loops) and runs the
// application's message loop on the UI thread. It embeds the UIFramework facade, so the UI thread
// lives exactly as long as the application.
#ifndef UI_FRAMEWORK_SRC_UIAPP_H
#define UI_FRAMEWORK_SRC_UIAPP_H

#include "ivra/SolvaneUser.h"
#include "ui_framework_src/AnyUIMessageDispatcher.h"
#include "ui_framework_src/ArrayOfUIMessageTargetPtr.h"
#include "ui_framework_src/UIAppInitParams.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIMessageTarget.h"

class AnyResourceManagerInterface;
class AnyUIAppDisplay;
class UIQuitMessage;

class UIApp : public UIMessageTarget, public SolvaneUser, public AnyUIMessageDispatcher {
public:
    UIApp();
    // Ends a loop still running, then drops the modal list; the facade's end shuts the UI thread
    // down. A subclass ends the loop in its own destructor (exitRunningApplication), since the
    // UI thread may still call into it until then.
    ~UIApp() override;

    // Type 1 (quit) sets quit and is consumed; nothing else is.
    bool handleMessage(const UIAnyMessage& message) override;
    // The top modal target first, then the children.
    bool preHandleKeyPressMessage(const UIKeyPressMessage& message) override;
    // Each modal target from the top down, then the children; first taker wins.
    bool preHandleCustomMessage(const UIAnyMessage& message) override;
    // UI thread: writes the application into its own slot; true. Subclasses call it first.
    virtual bool init(const UIAppInitParams& params);

    // Starting thread: the UI thread, then init and run on it (startUI's result is dropped).
    void startApplication(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser) override;
    void exitApplication() override;
    AnyStandbyClient* standbyClient() override;
    void postMessage(AnyMessage* message, bool blocking) override;
    // Called when the loop ends on quit; the base does nothing.
    virtual void close() {}

    // startApplication with its result: false without a control interface or when the UI thread
    // could not be made; no application runs then.
    bool startUI(IVRAControlInterface* control, bool startFlag, PeskaSystemInitialiser* initialiser);
    // Before startApplication: the UI application client's faces to use in place of those the
    // control interface gives (a test's own client).
    void setClientFaces(AnyResourceManagerInterface* resources, AnyUIAppDisplay* display);

    AnyUIMessageDispatcher* appMessageDispatcher() { return this; }
    UIFramework& framework() { return m_framework; }
    PeskaSystemInitialiser* systemInitialiser() const { return m_initialiser; }
    IVRAControlInterface* controlInterface() const { return m_control; }

    // The application's message loop, on the UI thread.
    void run();
    bool onQuit(const UIQuitMessage& message);
    bool offerMessageToModalTargets(const UIAnyMessage& message);
    bool setModalTarget(UIMessageTarget& target);
    // False unless target is on top.
    bool releaseModalTarget(UIMessageTarget& target);
    int modalTargetsDepth() const { return static_cast<int>(m_modalTargets.size()); }
    void closeAllModalTargets();

protected:
    // Any thread but the UI thread: when this application's loop still runs, ends it and waits.
    void exitRunningApplication();

private:
    UIFramework m_framework;
    IVRAControlInterface* m_control;
    PeskaSystemInitialiser* m_initialiser;
    ArrayOfUIMessageTargetPtr m_modalTargets;
    bool m_quit;
    bool m_facesGiven;
    AnyResourceManagerInterface* m_resources;
    AnyUIAppDisplay* m_display;
};

#endif
