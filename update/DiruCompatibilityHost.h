// DiruCompatibilityHost: answers the compatibility questions of the download messages (does an
// OUI, a hardware or a software description apply to this receiver) through the software update
// host functions, that is the porting layer's applicability check.
#ifndef UPDATE_DIRUCOMPATIBILITYHOST_H
#define UPDATE_DIRUCOMPATIBILITYHOST_H

#include "dsmcc_src/AnyCompatibilityHost.h"

class DiruCompatibilityHost : public AnyCompatibilityHost {
public:
    // enhancedCarousel: the messages checked belong to an enhanced SSU carousel (one with an
    // update notification table) that the download session mounts. It is given by whoever reads
    // the messages rather than asked of the DSM-CC engine, whose main mutex the reader may hold.
    explicit DiruCompatibilityHost(bool enhancedCarousel = false) : m_enhanced(enhancedCarousel) {}
    bool isDescriptionApplicable(unsigned kind, unsigned oui, unsigned model, unsigned version, bool modelIdFlag) override;
    bool enhancedSsuEnabled() override { return m_enhanced; }

private:
    bool m_enhanced;
};

#endif
