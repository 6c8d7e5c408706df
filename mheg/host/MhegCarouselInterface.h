// MhegCarouselInterface: what an engine profile asks of the carousel side: network boot
// information, the boot application search, the MHEG file system's origin, the DSM-CC engine's
// configuration and reset at profile changes, and the CI application calls.
#ifndef MHEG_HOST_MHEGCAROUSELINTERFACE_H
#define MHEG_HOST_MHEGCAROUSELINTERFACE_H

class MhegCarouselInterface {
public:
    virtual ~MhegCarouselInterface() {}
    virtual bool initialise() = 0;
    virtual bool getNetworkBootInfo(unsigned& length, unsigned char*& data) = 0;
    virtual void searchForMhegBootApp(const char* name) = 0;
    virtual bool usingDsmccForMhegFileSystem() = 0;
    virtual void configureDsmcc() = 0;
    virtual void resetForProfileChange() = 0;
    virtual bool camApplicationAvailable(unsigned applicationId, const char* name, int profile) = 0;
    virtual void camApplicationNotAvailable(unsigned applicationId) = 0;
    virtual unsigned getCurrentApplicationId() = 0;
};

#endif
