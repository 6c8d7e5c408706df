// AnyDevice: one device of a resource manager (an OSD plane, a decoder token), owned by it.
#ifndef SLX_AV_ANYDEVICE_H
#define SLX_AV_ANYDEVICE_H

class AnyDevice {
public:
    virtual void reset() = 0;
    virtual ~AnyDevice() {}
};

#endif
