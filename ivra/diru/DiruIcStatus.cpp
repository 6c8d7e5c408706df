// The interaction channel's status.
#include "ivra/IPParams.h"
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("diru/ic", false);

int DIRU_ICGetStatus() {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    if (setTop == nullptr) return DIRU_IC_DISABLED;
    IPParams wired = setTop->ipSettings(0);
    if (wired.configuration != IP_DYNAMIC && wired.configuration != IP_STATIC) return DIRU_IC_DISABLED;
    if (wired.status == 0 || wired.ipAddress == 0) return DIRU_IC_NOT_CONNECTED;
    return DIRU_IC_USABLE;
}
