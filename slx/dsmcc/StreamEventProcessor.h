// dsmcc::StreamEventProcessor: filters the stream event sections (table id 0x3D) of one
// component of the service and tells its listeners each event. It filters only while it has a
// component tag whose PID the PMT names, a transport stream, at least one listener, and is not
// suspended. The mutex guards every field; sections arrive on the engine thread through the
// processor's own section consumer on the transport stream. Lock order: the engine's main mutex,
// then this mutex.
#ifndef SLX_DSMCC_STREAMEVENTPROCESSOR_H
#define SLX_DSMCC_STREAMEVENTPROCESSOR_H

#include "slx/dsmcc/AnyDsmccSectionProcessor.h"
#include "slx/dsmcc/AnyStreamEventPublisher.h"

#include <mutex>
#include <vector>

class DsmccSectionConsumer;
class DsmccTransportStream;

namespace dsmcc {

class StreamEventProcessor : public AnyStreamEventPublisher, public AnyDsmccSectionProcessor {
public:
    enum { kNone = 0x2000, kTableId = 0x3D };

    StreamEventProcessor() {}
    // Cancels the filter and destroys the consumer at once.
    ~StreamEventProcessor() override;
    bool initialise() { return true; }

    // A new tag is refused while another is set with listeners, or while a filter is active.
    bool setComponentTag(unsigned tag);
    unsigned componentTag();
    // The same stream: true. Another: the filter goes, the old consumer is destroyed later on the
    // engine thread; with a new stream a consumer is made (false when it cannot be: no stream).
    bool setTransportStream(DsmccTransportStream* stream);
    void clearPid();
    // The component's PID, looked up in the PMT once; 0x2000 when none.
    unsigned pid();
    unsigned lookupPid(unsigned tag);
    void suspend();
    bool resume();
    bool suspended();
    bool filtering();

    bool registerListener(AnyStreamEventListener& listener) override;
    bool deregisterListener(AnyStreamEventListener& listener) override;
    void processSection(const unsigned char* section, unsigned pid) override;

private:
    StreamEventProcessor(const StreamEventProcessor&) = delete;
    StreamEventProcessor& operator=(const StreamEventProcessor&) = delete;

    unsigned getPid_locked();
    unsigned lookupPid_locked(unsigned tag);
    bool requestFilter_locked();
    void cancelFilter_locked();

    DsmccTransportStream* m_stream = nullptr;
    unsigned m_tag = kNone;
    unsigned m_pid = kNone;
    void* m_filter = nullptr;
    DsmccSectionConsumer* m_consumer = nullptr;
    bool m_suspended = false;
    std::mutex m_mutex;
    std::vector<AnyStreamEventListener*> m_listeners;
};

}  // namespace dsmcc

#endif
