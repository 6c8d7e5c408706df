// ServiceLevelSignal: watches the stream the service boot information names (table id 0x3D,
// extension 0xFFFF) and ends the running MHEG application whenever the signal's version changes.
// Its sections arrive on the engine thread through a consumer of its own.
#ifndef SLX_DSMCC_SERVICELEVELSIGNAL_H
#define SLX_DSMCC_SERVICELEVELSIGNAL_H

#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/ServiceBootInfo.h"

class AnyDsmccMhegSignals;
class AnySectionFilterSource;
class DsmccSectionConsumer;

class ServiceLevelSignal : public AnyDsmccSectionProcessor {
public:
    ServiceLevelSignal(AnySectionFilterSource& transportStream, AnyDsmccMhegSignals& mheg)
        : m_transportStream(transportStream), m_mheg(mheg) {}
    ~ServiceLevelSignal() override;

    // Creates the consumer on the transport stream; false when it cannot.
    bool initialise();
    // Takes new information: false for invalid information (and no change at all when the last
    // clear kept the information); valid information is stored, the filter cancelled, true.
    bool setServiceBootInfo(const ServiceBootInfo& info);
    void clearServiceBootInfo(bool keep);
    // A filter on the tag's PID when valid and the tag maps to a PID; whether one was granted.
    bool setServiceLevelSignalFilter();
    // Cancels the filter; the host's result, false when there was none.
    bool cancelServiceLevelSignalFilter();

    void processSection(const unsigned char* section, unsigned pid) override;

    bool isValid() const { return m_valid; }
    bool hasFilter() const { return m_filter != nullptr; }
    unsigned version() const { return m_version; }

private:
    ServiceLevelSignal(const ServiceLevelSignal&) = delete;
    ServiceLevelSignal& operator=(const ServiceLevelSignal&) = delete;

    AnySectionFilterSource& m_transportStream;
    AnyDsmccMhegSignals& m_mheg;
    DsmccSectionConsumer* m_consumer = nullptr;
    unsigned m_version = 0xFF;
    bool m_keep = false;
    bool m_valid = false;
    unsigned m_associationTag = 0;
    void* m_filter = nullptr;
};

#endif
