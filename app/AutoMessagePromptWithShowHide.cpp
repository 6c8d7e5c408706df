#include "app/AutoMessagePromptWithShowHide.h"

void AutoMessagePromptWithShowHide::hide() {
    // A running prompt is taken down by its own modal loop when it ends.
    if (isRunning()) {
        endDialog(0);
        return;
    }
    destroy();
}
