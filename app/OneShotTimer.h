// OneShotTimer: the handle of one running UI timer of a message target: start() (re)arms it,
// stop() kills a running one, fired() forgets the handle when its message has come (the
// framework frees a fired one-shot timer), and the destructor stops it. UI thread only.
#ifndef APP_ONESHOTTIMER_H
#define APP_ONESHOTTIMER_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class UIFramework;
class UIAnyMessage;
struct UITimerHandle;

class OneShotTimer {
public:
    OneShotTimer(UIFramework& framework, int id) : m_framework(framework), m_id(id) {}
    ~OneShotTimer() { stop(); }

    void start(const CountedPointerOfUIMessageTargetPtr& target, unsigned delayMs);
    void stop();
    // True for this timer's message; the handle is then forgotten.
    bool fired(const UIAnyMessage& message);
    bool isArmed() const { return m_handle != nullptr; }
    int id() const { return m_id; }

private:
    OneShotTimer(const OneShotTimer&) = delete;
    OneShotTimer& operator=(const OneShotTimer&) = delete;

    UIFramework& m_framework;
    int m_id;
    UITimerHandle* m_handle = nullptr;
};

#endif
