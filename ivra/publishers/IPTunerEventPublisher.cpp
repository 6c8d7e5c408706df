#include "ivra/publishers/IPTunerEventPublisher.h"

#include "ivra/publishers/AnyIPTunerEventListener.h"
#include "ivra/publishers/ListenerList.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("solvane_src/ivra/iptunereventpublisher", false);

}  // namespace

struct IPTunerEventPublisher::IPTunerEventPublisherImpl {
    IPTunerEventPublisherImpl() : listeners(true) {}
    ListenerList<AnyIPTunerEventListener> listeners;
};

IPTunerEventPublisher::IPTunerEventPublisher() : m_impl(new IPTunerEventPublisherImpl) {}

IPTunerEventPublisher::~IPTunerEventPublisher() {}

bool IPTunerEventPublisher::registerListener(AnyIPTunerEventListener* listener) { return m_impl->listeners.add(listener); }

bool IPTunerEventPublisher::deregisterListener(AnyIPTunerEventListener* listener) { return m_impl->listeners.remove(listener); }

void IPTunerEventPublisher::IPTunerStatusCallback(IPTunerStatusMessage* status) {
    m_impl->listeners.notify(&AnyIPTunerEventListener::IPTunerStatusCallback, status);
}
