// DsmccMhegCarouselInterface: the carousel interface over the DSM-CC engine's face; the MHEG
// file system always comes from the carousel.
#ifndef MHEG_HOST_DSMCCMHEGCAROUSELINTERFACE_H
#define MHEG_HOST_DSMCCMHEGCAROUSELINTERFACE_H

#include "mheg/host/MhegCarouselInterface.h"

class DsmccInterface;

class DsmccMhegCarouselInterface : public MhegCarouselInterface {
public:
    // Keeps a reference, so the engine must outlive this object.
    explicit DsmccMhegCarouselInterface(DsmccInterface& dsmcc) : m_dsmcc(dsmcc) {}

    bool initialise() override { return true; }
    bool getNetworkBootInfo(unsigned& length, unsigned char*& data) override;
    void searchForMhegBootApp(const char* name) override;
    // Constant: configureDsmcc switches the engine to match, but its effect is not reflected here.
    bool usingDsmccForMhegFileSystem() override { return true; }
    void configureDsmcc() override;
    void resetForProfileChange() override;
    bool camApplicationAvailable(unsigned applicationId, const char* name, int profile) override;
    void camApplicationNotAvailable(unsigned applicationId) override;
    // The id last passed to camApplicationAvailable, and 0 before the first; a withdrawal does not
    // reset it.
    unsigned getCurrentApplicationId() override { return m_applicationId; }

private:
    DsmccInterface& m_dsmcc;
    // Compared on withdrawal to tell the current application from an earlier one.
    unsigned m_applicationId = 0;
};

#endif
