// UICommandThreadAdapter: the UI thread as a command thread. A command queued from any thread
// travels in a command message addressed to the adapter and runs on the UI thread.
#ifndef UI_FRAMEWORK_SRC_UICOMMANDTHREADADAPTER_H
#define UI_FRAMEWORK_SRC_UICOMMANDTHREADADAPTER_H

#include "ui_framework_src/UIMessageTarget.h"
#include "utilities/AnyCommandThread.h"

class UICommandThreadAdapter : public UIMessageTarget, public AnyCommandThread {
public:
    // The adapter's slot holds it for its whole life.
    explicit UICommandThreadAdapter(UIFramework& framework);
    // Runs the command of a command message; anything else is not handled.
    bool handleMessage(const UIAnyMessage& message) override;
    // Any thread: posts the command, blocking; false only for a null command. A refused message
    // deletes its command unrun.
    bool enqueueCommand(AnyCommand* command) override;
};

#endif
