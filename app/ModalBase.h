// ModalBase: a message target that runs its own nested message loop without a window of its own
// (players and other screens that draw through widgets they own). doModal() makes it the
// application's top modal target, calls init() (a false init gives -1 at once) and pumps UI
// messages until endModal(result); it returns that result, or -3 when the pump stops. Its
// handleMessage consumes every key press: "power" ends the loop with -2, any other key does
// nothing; other messages get the default handling. UI thread only.
#ifndef APP_MODALBASE_H
#define APP_MODALBASE_H

#include "ui_framework_src/UIMessageTarget.h"

class ModalBase : public UIMessageTarget {
public:
    enum : int { INIT_FAILED = -1, POWER_KEY = -2, PUMP_STOPPED = -3 };

    explicit ModalBase(UIFramework& framework);
    ~ModalBase() override;

    bool handleMessage(const UIAnyMessage& message) override;
    virtual bool init() { return true; }

    int doModal();
    void endModal(int result);
    bool isRunning() const { return m_running; }

private:
    bool m_running = false;
    bool m_ended = false;
    int m_result = 0;
};

#endif
