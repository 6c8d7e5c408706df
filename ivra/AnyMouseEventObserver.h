// AnyMouseEventObserver: an observer of the mouse controller, called on the mouse call-back
// monitor's thread ("MouseMonitor") under the controller's mutex.
#ifndef IVRA_ANYMOUSEEVENTOBSERVER_H
#define IVRA_ANYMOUSEEVENTOBSERVER_H

#include "porting/system/zaz_mouse.h"

class AnyMouseEventObserver {
public:
    virtual void usbMouseDetected() = 0;
    virtual void usbMouseUnplugged() = 0;
    virtual void mouseEvent(ZAZ_MouseEventData event) = 0;

protected:
    ~AnyMouseEventObserver() {}
};

#endif
