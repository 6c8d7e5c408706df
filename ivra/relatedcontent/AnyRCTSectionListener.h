// AnyRCTSectionListener: told of a raw related content table section. The publisher passes its
// six values through unread: what they mean is agreed between the section's source and the
// listener.
#ifndef IVRA_ANYRCTSECTIONLISTENER_H
#define IVRA_ANYRCTSECTIONLISTENER_H

class AnyRCTSectionListener {
public:
    virtual void rctSection(int tuner, unsigned int pid, int serviceId, int version, const void* data, unsigned int length) = 0;
    virtual ~AnyRCTSectionListener() {}
};

#endif
