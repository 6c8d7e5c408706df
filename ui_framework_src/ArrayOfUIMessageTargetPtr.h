// ArrayOfUIMessageTargetPtr: targets in order (children of a target, the modal stack); not owned.
#ifndef UI_FRAMEWORK_SRC_ARRAYOFUIMESSAGETARGETPTR_H
#define UI_FRAMEWORK_SRC_ARRAYOFUIMESSAGETARGETPTR_H

#include "utilities/TypedArray.h"

class UIMessageTarget;

QUOLT_DECLARE_ARRAY(ArrayOfUIMessageTargetPtr, UIMessageTarget*);

#endif
