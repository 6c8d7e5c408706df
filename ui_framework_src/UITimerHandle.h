// UITimerHandle: one UI timer, made by UIFrameworkTask::setTimer and freed by the task. Its
// address is the identity the timer message carries.
#ifndef UI_FRAMEWORK_SRC_UITIMERHANDLE_H
#define UI_FRAMEWORK_SRC_UITIMERHANDLE_H

#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class AnyUIMessageDispatcher;

struct UITimerHandle {
    CountedPointerOfUIMessageTargetPtr target;
    int timerId = 0;
    // The dispatcher of the application current when the timer was set; the timer message goes
    // through it.
    AnyUIMessageDispatcher* dispatcher = nullptr;
    unsigned serviceTimerId = 0;
};

#endif
