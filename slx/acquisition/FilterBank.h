// FilterBank: the middleware's object for the section filter bank of one input source (one per
// tuner, and one for the transport-stream file player, source 8). It passes each pattern to the
// porting layer's bank as a request and adapts the porting layer's plain call-backs to the
// consumer; the call-backs run on the bank's distribution thread. Destroying it tears the
// porting layer's bank down.
#ifndef SLX_FILTERBANK_H
#define SLX_FILTERBANK_H

#include "slx/acquisition/AnyFilterBank.h"

class FilterBank : public AnyFilterBank {
public:
    explicit FilterBank(ZAZ_DeviceSource source) : m_initialised(false), m_source(source), m_bank(nullptr) {}
    ~FilterBank() override;

    // Builds the porting layer's bank of the source; false when it cannot.
    bool initialise();

    FilterHandle* requestFilter(const AnySectionMatchPattern& pattern, AnySectionConsumer* consumer) override;
    void cancelFilter(FilterHandle* handle) override;
    ZAZ_FilterBankHandle filterBankHandle() const override { return m_bank; }

    ZAZ_DeviceSource source() const { return m_source; }

private:
    FilterBank(const FilterBank&) = delete;
    FilterBank& operator=(const FilterBank&) = delete;

    bool m_initialised;
    ZAZ_DeviceSource m_source;
    ZAZ_FilterBankHandle m_bank;
};

#endif
