// AnyMouseEventPublisher: the face of MouseEventPublisher that clients receive. It keeps two
// lists, mouse event listeners and mouse device listeners; a listener registered twice is kept
// twice.
#ifndef IVRA_PUBLISHERS_ANYMOUSEEVENTPUBLISHER_H
#define IVRA_PUBLISHERS_ANYMOUSEEVENTPUBLISHER_H

#include "porting/system/zaz_mouse.h"

class AnyMouseDeviceEventListener;
class AnyMouseEventListener;

class AnyMouseEventPublisher {
public:
    // Append the listener in any case; false when it was registered already.
    virtual bool registerListener(AnyMouseEventListener* listener) = 0;
    virtual bool registerDeviceEventListener(AnyMouseDeviceEventListener* listener) = 0;
    // Remove the first entry of the listener; false when there is none.
    virtual bool deregisterListener(AnyMouseEventListener* listener) = 0;
    virtual bool deregisterDeviceEventListener(AnyMouseDeviceEventListener* listener) = 0;
    // To the device listeners.
    virtual void usbMouseDetected() = 0;
    virtual void usbMouseUnplugged() = 0;
    // To the mouse event listeners.
    virtual void mouseEvent(ZAZ_MouseEventData event) = 0;
    virtual ~AnyMouseEventPublisher() {}
};

#endif
