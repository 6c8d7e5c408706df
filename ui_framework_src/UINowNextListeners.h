// UINowNextListeners: the stack of UI targets that want now/next updates, each for one service;
// the newest on top. Kept by the control-interface bridge on the UI thread.
#ifndef UI_FRAMEWORK_SRC_UINOWNEXTLISTENERS_H
#define UI_FRAMEWORK_SRC_UINOWNEXTLISTENERS_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class UINowNextListeners {
public:
    struct Listener {
        CountedPointerOfUIMessageTargetPtr target;
        int service;
        Listener* older;
    };

    UINowNextListeners() : m_newest(nullptr) {}
    ~UINowNextListeners() { clear(); }

    // A target already on the stack gets the new service and keeps its place; otherwise a new
    // listener goes on top.
    void add(const CountedPointerOfUIMessageTargetPtr& target, int service);
    // Unlinks the first listener of the same slot from the top; nothing when there is none.
    void remove(const CountedPointerOfUIMessageTargetPtr& target);
    void clear();
    Listener* getTarget() const { return m_newest; }
    // The top listener's service, -1 for an empty stack.
    int getService() const { return m_newest != nullptr ? m_newest->service : -1; }

private:
    UINowNextListeners(const UINowNextListeners&) = delete;
    UINowNextListeners& operator=(const UINowNextListeners&) = delete;

    Listener* m_newest;
};

#endif
