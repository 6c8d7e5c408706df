// AnyDsmccMhegSignals: what the carousel side tells the MHEG engine (through the DSM-CC engine,
// which forwards to the host's MHEG calls).
#ifndef SLX_DSMCC_ANYDSMCCMHEGSIGNALS_H
#define SLX_DSMCC_ANYDSMCCMHEGSIGNALS_H

class AnyDsmccMhegSignals {
public:
    // Ends the running MHEG application.
    virtual void mhegTerminateApplication(bool flag1, bool flag2) = 0;
    virtual ~AnyDsmccMhegSignals() {}
};

#endif
