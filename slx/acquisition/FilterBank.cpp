#include "slx/acquisition/FilterBank.h"

#include "slx/acquisition/AnySectionConsumer.h"
#include "slx/acquisition/SectionMatchPattern.h"
#include "utilities/NeverFail.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/filterbank", false);

// The porting layer asks the consumer for a buffer for a section of size bytes.
void* requestBufferForZaz(void* consumer, uint32_t size) { return static_cast<AnySectionConsumer*>(consumer)->getBuffer(size); }

// The porting layer hands a filled buffer to the consumer.
void sectionReadyFromZaz(void* consumer, uint32_t pid, void* buffer) {
    static_cast<AnySectionConsumer*>(consumer)->filledBuffer(pid, static_cast<unsigned char*>(buffer));
}

// An unfilled buffer goes back to the consumer.
void releaseBufferFromZaz(void* consumer, void* buffer) {
    if (consumer != nullptr) static_cast<AnySectionConsumer*>(consumer)->unusedBuffer(static_cast<unsigned char*>(buffer));
}

}  // namespace

FilterBank::~FilterBank() { ZAZ_FilterBankReset(m_source); }

bool FilterBank::initialise() {
    m_bank = ZAZ_FilterBankInit(m_source);
    m_initialised = m_bank != nullptr;
    return m_initialised;
}

// Requests a porting-layer filter for a type 0 pattern; the consumer is the request's user data.
AnyFilterBank::FilterHandle* FilterBank::requestFilter(const AnySectionMatchPattern& pattern, AnySectionConsumer* consumer) {
    FilterHandle* handle = new (quolt::neverFail) FilterHandle(m_bank);
    if (pattern.type() != 0) {
        delete handle;
        return nullptr;
    }
    const SectionMatchPattern& p = static_cast<const SectionMatchPattern&>(pattern);
    ZAZ_SectionFilterRequest request;
    request.pid = p.pid();
    request.anyTableId = p.anyTid() ? 1 : 0;
    request.tableId = static_cast<uint32_t>(p.tid());
    request.anyExtension = p.anyTidxt() ? 1 : 0;
    request.extension = static_cast<uint32_t>(p.tidxt());
    request.anyVersion = p.anyVersion() ? 1 : 0;
    request.version = static_cast<uint32_t>(p.version());
    request.userData = consumer;
    request.requestBuffer = requestBufferForZaz;
    request.sectionReady = sectionReadyFromZaz;
    request.releaseBuffer = releaseBufferFromZaz;
    handle->filterHandle = ZAZ_RequestFilter(m_bank, &request);
    if (handle->filterHandle == nullptr) {
        delete handle;
        return nullptr;
    }
    return handle;
}

void FilterBank::cancelFilter(FilterHandle* handle) {
    if (handle == nullptr) return;
    ZAZ_CancelFilter(handle->filterHandle, handle);
    delete handle;
}
