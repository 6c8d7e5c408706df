// The logical channel descriptor (private tag 0x83): the channel numbers of the services of a
// multiplex, 4 bytes per service: service_id, then a word with the visible_service_flag in bit
// 15 and the number in the low bits. How many bits the number has, and whether the flag is
// read at all, depends on the private data specifier in whose scope the descriptor was found.
#ifndef SLX_LOGICALCHANNELDESCRIPTOR_H
#define SLX_LOGICALCHANNELDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class LogicalChannelDescriptor : public Descriptor {
public:
    enum : unsigned {
        TAG = 0x83,
        NORDIG_SPECIFIER = 0x29,  // 14-bit numbers
        ITALIAN_SPECIFIER = 0x22, // 14-bit numbers, every service visible
        UK_SPECIFIER = 0x233A     // every service visible
    };

    // The descriptor and the private data specifier it was found under (0: none).
    LogicalChannelDescriptor(const Descriptor& d, unsigned privateDataSpecifier)
        : Descriptor(d), m_privateDataSpecifier(privateDataSpecifier) {}

    unsigned numberOfServices() const { return entryCount(2, 4); }
    unsigned serviceID(unsigned i) const { return uint16At(2 + 4 * i); }
    // The channel number: 14 bits under specifiers 0x22 and 0x29, else 10 bits.
    unsigned logicalChannelNumber(unsigned i) const;
    // Always true under specifiers 0x22 and 0x233A; else bit 15 of the entry's number word.
    bool visible(unsigned i) const;
    unsigned privateDataSpecifier() const { return m_privateDataSpecifier; }

private:
    unsigned m_privateDataSpecifier;
};

#endif
