// AnyCopyProtectionOutput: where the service supervisor applies the analogue copy protection of
// the presented service (the CGMS-A bits of its SDT entry).
#ifndef SLX_ANYCOPYPROTECTIONOUTPUT_H
#define SLX_ANYCOPYPROTECTIONOUTPUT_H

class AnyCopyProtectionOutput {
public:
    virtual void applyCgmsa(unsigned bits) = 0;
    virtual ~AnyCopyProtectionOutput() {}
};

#endif
