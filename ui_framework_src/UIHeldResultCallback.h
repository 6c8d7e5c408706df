// UIHeldResultCallback: the result call-back a UI message holds for a waiting thread (a browser
// question, a deselection). Whoever takes it answers it; still held when the holder ends, it
// answers failed(), so the waiting thread gets exactly one answer. Never deletes the call-back.
#ifndef UI_FRAMEWORK_SRC_UIHELDRESULTCALLBACK_H
#define UI_FRAMEWORK_SRC_UIHELDRESULTCALLBACK_H

#include "ivra/AnyResultCallback.h"

class UIHeldResultCallback {
public:
    explicit UIHeldResultCallback(AnyResultCallback* callback) : m_callback(callback) {}
    ~UIHeldResultCallback() {
        if (AnyResultCallback* callback = take()) callback->failed();
    }
    // The held call-back (or null); cleared, so a second call gives null.
    AnyResultCallback* take() const {
        AnyResultCallback* callback = m_callback;
        m_callback = nullptr;
        return callback;
    }

private:
    UIHeldResultCallback(const UIHeldResultCallback&) = delete;
    UIHeldResultCallback& operator=(const UIHeldResultCallback&) = delete;

    mutable AnyResultCallback* m_callback;
};

#endif
