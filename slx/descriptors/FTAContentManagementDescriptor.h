// The free-to-air content management descriptor (tag 0x7E). Only the one-byte form (length()
// 3) is read; any other gives the permissive answers: do not scramble, no remote-access
// control, do not apply revocation.
#ifndef SLX_FTACONTENTMANAGEMENTDESCRIPTOR_H
#define SLX_FTACONTENTMANAGEMENTDESCRIPTOR_H

#include "slx/descriptors/Descriptor.h"

class FTAContentManagementDescriptor : public Descriptor {
public:
    enum : unsigned { TAG = 0x7E };
    explicit FTAContentManagementDescriptor(const Descriptor& d) : Descriptor(d) {}

    bool doNotScramble() const { return length() == 3 ? (byteAt(2) & 0x08u) != 0 : true; }
    bool controlRemoteAccessOverInternet() const { return length() == 3 ? (byteAt(2) & 0x06u) != 0 : false; }
    bool doNotApplyRevocation() const { return length() == 3 ? (byteAt(2) & 0x01u) != 0 : true; }
};

#endif
