// DsmccInterface: the DSM-CC engine as the MHEG engine sees it, a thin face over QuoltDsmcc: its
// file and stream interfaces, the network boot information, the boot application search, whether
// the MHEG file system comes from the carousel, the reset before a profile change and the CI
// application calls. Virtual so that the engine's tests can stand a double in its place.
#ifndef SLX_DSMCC_DSMCCINTERFACE_H
#define SLX_DSMCC_DSMCCINTERFACE_H

#include "slx/core/SolvaneMHEGProfile.h"

class QuoltDsmcc;
namespace dsmcc {
class FileInterface;
class StreamInterface;
}  // namespace dsmcc

class DsmccInterface {
public:
    virtual dsmcc::FileInterface* fileInterface() = 0;
    virtual dsmcc::StreamInterface* streamInterface() = 0;
    virtual bool getNetworkBootInfo(unsigned& length, unsigned char*& data) = 0;
    // Starts the search again; the name (or null) is the application the search last handed over.
    virtual void searchForMhegBootApp(const char* name) = 0;
    virtual void useDsmccForMhegFileSystem(bool value) = 0;
    virtual bool usingDsmccForMhegFileSystem() const = 0;
    virtual void resetForProfileChange() = 0;
    virtual bool camApplicationAvailable(const char* name, SolvaneMHEGProfile profile) = 0;
    virtual void camApplicationNotAvailable() = 0;
    virtual ~DsmccInterface() {}
};

// The face over the running engine.
class QuoltDsmccInterface : public DsmccInterface {
public:
    explicit QuoltDsmccInterface(QuoltDsmcc& engine) : m_engine(engine) {}

    dsmcc::FileInterface* fileInterface() override;
    dsmcc::StreamInterface* streamInterface() override;
    bool getNetworkBootInfo(unsigned& length, unsigned char*& data) override;
    void searchForMhegBootApp(const char* name) override;
    void useDsmccForMhegFileSystem(bool value) override;
    bool usingDsmccForMhegFileSystem() const override;
    void resetForProfileChange() override;
    bool camApplicationAvailable(const char* name, SolvaneMHEGProfile profile) override;
    void camApplicationNotAvailable() override;

private:
    QuoltDsmcc& m_engine;
};

#endif
