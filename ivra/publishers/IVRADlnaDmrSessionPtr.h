// A renderer session of the DLNA stack (a remote controller playing to this receiver), shared
// through a counted pointer.
#ifndef IVRA_PUBLISHERS_IVRADLNADMRSESSIONPTR_H
#define IVRA_PUBLISHERS_IVRADLNADMRSESSIONPTR_H

#include "ivra/AccessDlnaPlaybackPeer.h"
#include "utilities/CountedPointer.h"

class IVRADlnaDmrSession : public AccessDlnaPlaybackPeer {};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDmrSessionPtr, IVRADlnaDmrSession);

#endif
