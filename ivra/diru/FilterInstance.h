// FilterInstance: one section filter the DSM-CC engine asked for, on a tuner's filter bank. It
// hands the bank's sections to the engine's call-backs: a buffer from the request-buffer
// call-back, the filled buffer with the filter's PID to the section-ready call-back (only
// sections with the section-syntax indicator), every unused buffer back through the release
// call-back. The call-backs run on the bank's distribution thread.
#ifndef IVRA_DIRU_FILTERINSTANCE_H
#define IVRA_DIRU_FILTERINSTANCE_H

#include "slx/acquisition/AnyFilterBank.h"
#include "slx/acquisition/AnySectionConsumer.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"

class AnyServiceSupervisor;

class FilterInstance : public AnySectionConsumer {
public:
    // A filter on the tuner's bank as described: null when there is no supervisor or bank, when
    // the supervisor presents the PID, or when the bank refuses the pattern. A table id extension
    // is matched only together with a table id.
    static FilterInstance* request(AnyServiceSupervisor* supervisor, AnyFilterBank* bank, const DIRU_FilterDescription& description);
    // Cancels the filter on its bank and deletes the instance: no call-back of it runs afterwards.
    // False for null.
    static bool cancel(FilterInstance* instance);

    FilterInstance(AnyFilterBank& bank, const DIRU_FilterDescription& description, bool deliverEverySection = false)
        : m_bank(bank), m_description(description), m_deliverEverySection(deliverEverySection) {}

    unsigned char* getBuffer(unsigned size) override;
    void filledBuffer(unsigned pid, unsigned char* buffer) override;
    void unusedBuffer(unsigned char* buffer) override;

    AnyFilterBank& bank() { return m_bank; }
    void setHandle(AnyFilterBank::FilterHandle* handle) { m_handle = handle; }
    AnyFilterBank::FilterHandle* handle() const { return m_handle; }

private:
    AnyFilterBank& m_bank;
    DIRU_FilterDescription m_description;
    bool m_deliverEverySection;
    AnyFilterBank::FilterHandle* m_handle = nullptr;
};

#endif
