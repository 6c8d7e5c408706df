// DiruCompatibilityHost: answers the compatibility questions of the download messages (does an
// OUI, a hardware or a software description apply to this receiver) through the software update
// host functions, that is the porting layer's applicability check.
#ifndef UPDATE_DIRUCOMPATIBILITYHOST_H
#define UPDATE_DIRUCOMPATIBILITYHOST_H

#include "dsmcc_src/AnyCompatibilityHost.h"

class DiruCompatibilityHost : public AnyCompatibilityHost {
public:
    bool isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned version, bool modelIdFlag) override;
    // Enhanced SSU carousels are mounted only by the over-air download engine, not built here.
    bool enhancedSsuEnabled() override { return false; }
};

#endif
