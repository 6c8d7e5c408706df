// The handle through which messages, timers and listener registrations name a UI message target:
// a counted pointer to a slot that holds the target while it can receive messages and is emptied
// when it cannot. The slot lives until the last handle is dropped, so a message that outlives its
// target finds an empty slot instead of a dangling pointer. Two handles name the same target when
// they point to the same slot.
#ifndef UI_FRAMEWORK_SRC_COUNTEDPOINTEROFUIMESSAGETARGETPTR_H
#define UI_FRAMEWORK_SRC_COUNTEDPOINTEROFUIMESSAGETARGETPTR_H

#include "utilities/CountedPointer.h"

#include <atomic>

class UIMessageTarget;

// One heap word: the target, or none. Written on the UI thread; read wherever a message is taken.
struct UIMessageTargetSlot {
    std::atomic<UIMessageTarget*> target{nullptr};
};

QUOLT_DECLARE_COUNTED_POINTER(CountedPointerOfUIMessageTargetPtr, UIMessageTargetSlot);

#endif
