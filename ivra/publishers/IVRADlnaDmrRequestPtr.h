// A request of a DLNA renderer controller, shared between the DLNA glue and the UI through a
// counted pointer. The UI answers it once, with reportSuccess or reportFailed.
#ifndef IVRA_PUBLISHERS_IVRADLNADMRREQUESTPTR_H
#define IVRA_PUBLISHERS_IVRADLNADMRREQUESTPTR_H

#include "ivra/publishers/IVRADlnaDmrSessionPtr.h"
#include "porting/media/zaz_stc.h"
#include "utilities/CountedPointer.h"

class IVRADlnaDmrRequest {
public:
    // 0 play this item (the session was just opened), 1 stop, 2 set speed, 3 seek to a time,
    // 4 seek to a byte position.
    enum RequestType { PLAY_ITEM = 0, STOP = 1, SET_SPEED = 2, SEEK_TIME = 3, SEEK_BYTES = 4 };

    virtual ~IVRADlnaDmrRequest() {}
    virtual IVRADlnaDmrSessionPtr session() const { return IVRADlnaDmrSessionPtr(); }
    virtual int getType() const = 0;
    // Thousandths of normal speed (1000 normal, 0 paused, negative backwards).
    virtual int getSpeed() const { return 0; }
    virtual int getPositionMillis() const { return 0; }
    virtual zidad_uint64s getPositionBytes() const { return zidad_uint64s(); }
    virtual void reportSuccess() {}
    virtual void reportFailed() {}
};

QUOLT_DECLARE_COUNTED_POINTER(IVRADlnaDmrRequestPtr, IVRADlnaDmrRequest);

#endif
