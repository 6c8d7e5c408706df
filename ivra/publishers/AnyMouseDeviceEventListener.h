// AnyMouseDeviceEventListener: what a device listener of MouseEventPublisher receives: a USB
// mouse plugged in or pulled out.
#ifndef IVRA_PUBLISHERS_ANYMOUSEDEVICEEVENTLISTENER_H
#define IVRA_PUBLISHERS_ANYMOUSEDEVICEEVENTLISTENER_H

class AnyMouseDeviceEventListener {
public:
    virtual ~AnyMouseDeviceEventListener() {}
    virtual void usbMouseDetected() = 0;
    virtual void usbMouseUnplugged() = 0;
};

#endif
