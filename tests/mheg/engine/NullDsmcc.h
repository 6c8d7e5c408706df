// A DSM-CC engine face that serves nothing and records nothing, for profiles built in tests.
#ifndef TESTS_MHEG_ENGINE_NULLDSMCC_H
#define TESTS_MHEG_ENGINE_NULLDSMCC_H

#include "slx/dsmcc/DsmccInterface.h"

class NullDsmcc : public DsmccInterface {
public:
    dsmcc::FileInterface* fileInterface() override { return nullptr; }
    dsmcc::StreamInterface* streamInterface() override { return nullptr; }
    bool getNetworkBootInfo(unsigned&, unsigned char*&) override { return false; }
    void searchForMhegBootApp(const char*) override {}
    void useDsmccForMhegFileSystem(bool) override {}
    bool usingDsmccForMhegFileSystem() const override { return true; }
    void resetForProfileChange() override {}
    bool camApplicationAvailable(const char*, SolvaneMHEGProfile) override { return false; }
    void camApplicationNotAvailable() override {}
};

#endif
