// The engine's notification call-back and the HbbTV add-on's notification listener (both called
// inside engine calls on "Daved Command Thread").
#ifndef DAVED_GOGICALLBACKHANDLER_H
#define DAVED_GOGICALLBACKHANDLER_H

#include "platform/browser/engine/DavedEngine.h"

namespace Daved {

class GogiCallbackHandler {
public:
    // 0 handled, -3 not handled.
    static int davedNotification(GOGI_Daved* engine, GOGI_DavedWindow* window, GOGI_DAVED_EVENT event,
                                 GOGI_EventData* data);
    // 0 (1 without a processor).
    static int hbbTvNotification(int kind, void* data);
};

}  // namespace Daved

#endif
