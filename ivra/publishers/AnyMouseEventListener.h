// AnyMouseEventListener: what a mouse event listener of MouseEventPublisher receives: each move
// or button report of the mouse.
#ifndef IVRA_PUBLISHERS_ANYMOUSEEVENTLISTENER_H
#define IVRA_PUBLISHERS_ANYMOUSEEVENTLISTENER_H

#include "porting/system/zaz_mouse.h"

class AnyMouseEventListener {
public:
    virtual ~AnyMouseEventListener() {}
    virtual void mouseEvent(ZAZ_MouseEventData event) = 0;
};

#endif
