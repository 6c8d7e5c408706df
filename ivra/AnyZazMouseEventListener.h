// AnyZazMouseEventListener: the receiver of the porting layer's mouse call-back. The message's
// type is its kind (0 mouse detected, 1 mouse unplugged, 2 mouse event), its five words the
// porting layer's event data, passed through unchanged. Called on the porting layer's thread.
#ifndef IVRA_ANYZAZMOUSEEVENTLISTENER_H
#define IVRA_ANYZAZMOUSEEVENTLISTENER_H

#include "porting/system/zaz_mouse.h"

class AnyZazMouseEventListener {
public:
    virtual void mouseEventHandler(ZAZ_MouseEventData message) = 0;

protected:
    ~AnyZazMouseEventListener() {}
};

#endif
