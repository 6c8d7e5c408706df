// MhegDsmccHost: the MHEG engine as the DSM-CC engine's start-up takes it. Start and stop are the
// engine's start and stop over the DSM-CC engine's face, with the engine's entry points installed
// between them; the boot application, application end, network boot information, new data
// service, availability and tune reports become the engine's messages and MHEG_ calls.
#ifndef MHEG_ENGINE_MHEGDSMCCHOST_H
#define MHEG_ENGINE_MHEGDSMCCHOST_H

#include "slx/dsmcc/AnyDsmccMhegHost.h"

#include <memory>

class DsmccInterface;

class MhegDsmccHost : public AnyDsmccMhegHost {
public:
    MhegDsmccHost();
    ~MhegDsmccHost() override;

    bool mhegEnabled() const override { return true; }
    bool start() override;
    bool stop() override;
    void terminateApplication(bool wait, bool restart) override;
    void networkBootInfo(int action) override;
    void bootApplicationAvailable(const char* source, const char* path, int serviceIndex) override;
    void notifyMhegAvailable(int value) override;
    void gotDataService(int serviceIndex) override;
    void nonDestructiveTuneOK() override;

    // The maker the receiver program registers (setMhegHostMaker).
    static AnyDsmccMhegHost* make();

private:
    std::unique_ptr<DsmccInterface> m_dsmcc;
};

#endif
