// VbiCopyProtectionOutput: applies the CGMS-A bits through the porting layer's VBI copy
// protection.
#ifndef SLX_VBICOPYPROTECTIONOUTPUT_H
#define SLX_VBICOPYPROTECTIONOUTPUT_H

#include "slx/selection/AnyCopyProtectionOutput.h"

class VbiCopyProtectionOutput : public AnyCopyProtectionOutput {
public:
    void applyCgmsa(unsigned bits) override;
};

#endif
