/*
 * Finds the PID of a component tag in the PMT, sets a section filter on it and passes the event
 * id, version and private data of each accepted section to the listeners. Changes of tag, stream,
 * listeners or suspension either cancel the filter or try to request it, so the conditions may be
 * met in different orders. Methods ending in _locked expect the caller to hold the mutex, which is
 * not recursive. Listeners are called with it held and must not call back into the processor.
 */
#include "slx/dsmcc/StreamEventProcessor.h"

#include "dsmcc_src/PSI_Section_Header.h"
#include "slx/dsmcc/DIRU_FilterDescription.h"
#include "slx/dsmcc/DsmccSectionConsumer.h"
#include "slx/dsmcc/DsmccTransportStream.h"
#include "slx/dsmcc/StreamEventDescriptor.h"
#include "utilities/QuoltTracer.h"

#include <algorithm>

static QuoltTracer s_tracer("dsmcc/stream/event", false);

namespace dsmcc {

StreamEventProcessor::~StreamEventProcessor() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The filter was requested for this consumer, so it is cancelled before the consumer is
    // destroyed.
    cancelFilter_locked();
    if (m_stream && m_consumer) m_stream->destroySectionConsumer(m_consumer, false);
    m_consumer = nullptr;
}

bool StreamEventProcessor::setComponentTag(unsigned tag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (tag == m_tag) return true;
    // Listeners may register before there is a tag; the first tag is then accepted and the filter
    // requested below. Changing from one real tag to another needs the listeners gone first.
    if (m_tag != kNone && !m_listeners.empty()) return false;
    if (m_filter) return false;
    m_tag = tag;
    m_pid = kNone;
    if (!m_suspended && !m_listeners.empty()) return requestFilter_locked();
    return true;
}

unsigned StreamEventProcessor::componentTag() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_tag;
}

bool StreamEventProcessor::setTransportStream(DsmccTransportStream* stream) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (stream == m_stream) return true;
    cancelFilter_locked();
    if (m_stream && m_consumer) m_stream->destroySectionConsumer(m_consumer, true);
    m_consumer = nullptr;
    // The cached PID came from the old stream's PMT, so the next request must look it up again.
    m_pid = kNone;
    m_stream = stream;
    if (!stream) return true;
    m_consumer = stream->createSectionConsumer(this);
    if (!m_consumer) {
        m_stream = nullptr;
        return false;
    }
    if (!m_suspended && !m_listeners.empty()) requestFilter_locked();
    return true;
}

// Makes the next use look in the PMT again. A filter already running stays on its old PID.
void StreamEventProcessor::clearPid() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pid = kNone;
}

unsigned StreamEventProcessor::pid() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return getPid_locked();
}

unsigned StreamEventProcessor::lookupPid(unsigned tag) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return lookupPid_locked(tag);
}

unsigned StreamEventProcessor::getPid_locked() {
    // A failed lookup leaves kNone, so it is tried again on the next call; only a found PID is
    // kept. 0x2000 is one above the largest 13-bit PID, 0x1FFF.
    if (m_pid == kNone) m_pid = lookupPid_locked(m_tag);
    return m_pid;
}

unsigned StreamEventProcessor::lookupPid_locked(unsigned tag) {
    if (!m_stream || tag == kNone) return kNone;
    return m_stream->lookupAssociationTagInPmt(tag, true);
}

// Listeners stay registered, so resume can set the filter again without them.
void StreamEventProcessor::suspend() {
    std::lock_guard<std::mutex> lock(m_mutex);
    cancelFilter_locked();
    m_suspended = true;
}

bool StreamEventProcessor::resume() {
    std::lock_guard<std::mutex> lock(m_mutex);
    // requestFilter_locked does not test the suspended flag itself; the other callers do that
    // before calling. The flag is cleared below even when the filter is refused.
    bool result = m_listeners.empty() ? true : requestFilter_locked();
    m_suspended = false;
    return result;
}

bool StreamEventProcessor::suspended() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_suspended;
}

bool StreamEventProcessor::filtering() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_filter != nullptr;
}

// False only when the stream refuses the filter. A missing stream, consumer or PID gives true, as
// does a filter already set, so true does not mean that sections are arriving; filtering tells
// that.
bool StreamEventProcessor::requestFilter_locked() {
    if (!m_stream || !m_consumer || m_filter) return true;
    unsigned pid = getPid_locked();
    if (pid == kNone) return true;
    DIRU_FilterDescription description;
    description.pid = pid;
    description.tableIdAny = 0;
    description.tableId = kTableId;
    m_filter = m_stream->requestSectionFilter(description, m_consumer);
    trace_output(&s_tracer, 4, 1, 0, trace_string("filter on PID 0x%x %s\n", pid, m_filter ? "set" : "refused"));
    return m_filter != nullptr;
}

void StreamEventProcessor::cancelFilter_locked() {
    if (!m_filter) return;
    if (m_stream) m_stream->cancelSectionFilter(m_filter);
    m_filter = nullptr;
}

// The listener is kept even if no filter can be set yet; a later tag, stream or resume tries
// again. Registering twice means two calls per event, and each deregistration removes one entry.
bool StreamEventProcessor::registerListener(AnyStreamEventListener& listener) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_listeners.push_back(&listener);
    if (!m_suspended) requestFilter_locked();
    return true;
}

bool StreamEventProcessor::deregisterListener(AnyStreamEventListener& listener) {
    // processSection holds this mutex while it calls listeners, so a listener registered once gets
    // no further call after this returns.
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = std::find(m_listeners.begin(), m_listeners.end(), &listener);
    if (it == m_listeners.end()) return false;
    m_listeners.erase(it);
    if (m_listeners.empty()) cancelFilter_locked();
    return true;
}

void StreamEventProcessor::processSection(const unsigned char* section, unsigned) {
    if (!section) return;
    // The low four bits of byte 1 and all of byte 2 give the length after the first three bytes.
    // Bytes 0xB1 0x20 give 0x120 + 3 = 291 in total.
    unsigned length = ((unsigned(section[1]) & 0x0F) << 8 | section[2]) + 3;
    PSI_Section_Header header;
    if (!header.LoadsFromStream(section, length)) return;
    unsigned eventId = header.GetPrivateExtension();
    // Id 0 is also what a reset subscription holds as its last id, so dropping it here keeps a
    // real event from matching that state.
    if (eventId < 1 || eventId > 0x3FFF) return;
    unsigned version = header.GetVersionNumber();
    const char* privateData = nullptr;
    unsigned privateLength = 0;
    unsigned payload = header.GetPayloadLength();
    const unsigned char* first = section + header.GetPayloadStart();
    // Only the first descriptor is examined. With another kind, or fewer than three bytes of
    // payload, the event is still told, with null private data of length 0.
    if (payload >= 3 && AnyDescriptor::tag(first) == StreamEventDescriptor::kTag) {
        StreamEventDescriptor descriptor(first, payload);
        privateData = descriptor.privateData();
        privateLength = descriptor.privateDataLength();
    }
    trace_output(&s_tracer, 5, 1, 0, trace_string("section of event %u version %u\n", eventId, version));
    std::lock_guard<std::mutex> lock(m_mutex);
    for (AnyStreamEventListener* listener : m_listeners) listener->notify(eventId, version, privateData, privateLength);
}

}  // namespace dsmcc
