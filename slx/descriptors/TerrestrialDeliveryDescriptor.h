// The terrestrial delivery system descriptor (tag 0x5A): where and how a DVB-T multiplex is
// broadcast. The centre frequency is in units of 10 Hz (0xFFFFFFFF: not given).
#ifndef SLX_TERRESTRIALDELIVERYDESCRIPTOR_H
#define SLX_TERRESTRIALDELIVERYDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class TerrestrialDeliveryDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x5A };
    explicit TerrestrialDeliveryDescriptor(const Descriptor& d) : Descriptor(d) {}

    unsigned centreFrequency() const;
    // The 3-bit bandwidth code; bandwidthHz(): 8, 7 or 6 MHz in Hz for codes 0 to 2, -1 else.
    unsigned bandwidth() const { return byteAt(6) >> 5; }
    int bandwidthHz() const;
    unsigned constellation() const { return byteAt(7) >> 6; }
    unsigned hierarchy() const { return (byteAt(7) >> 3) & 0x07u; }
    unsigned codeRateHP() const { return byteAt(7) & 0x07u; }
    unsigned codeRateLP() const { return byteAt(8) >> 5; }
    unsigned guardInterval() const { return (byteAt(8) >> 3) & 0x03u; }
    unsigned transmissionMode() const { return (byteAt(8) >> 1) & 0x03u; }
    // The FFT size in thousands: 2 for mode 0, 8 for mode 1, -1 for the others.
    int transmissionModeK() const;
    unsigned otherFrequencies() const { return byteAt(8) & 0x01u; }
};

#endif
