/*
 * Runs the service, channel and network serialisers in that order over one storage and turns their
 * results into a single outcome. Saving encloses the three in a storage group, committed when all
 * succeed and abandoned when one fails; loading uses no group. Both directions empty m_failure at
 * the start and leave in it the text of the step that failed.
 */
#include "slx/servicelist/IVRAServiceListSerialiser.h"

#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/ChannelListSerialiser.h"
#include "slx/servicelist/NetworkListSerialiser.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListSerialiser.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("slx/servicelistserialiser", false);

}  // namespace

IVRAServiceListSerialiser::IVRAServiceListSerialiser(AnyServiceList& applicationList, ServiceList& serviceList,
                                                     AnyStreamStorage& storage)
    : m_applicationList(applicationList), m_serviceList(serviceList), m_storage(storage) {}

bool IVRAServiceListSerialiser::write() {
    m_failure.clear();
    // No group is open after a refusal, so this path returns without abandoning one.
    if (!m_storage.beginGroup()) {
        m_failure = "the stream storage is busy";
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s\n", m_failure.charArray()));
        return false;
    }
    ServiceListSerialiser services(m_applicationList, m_serviceList, m_storage);
    ChannelListSerialiser channels(m_serviceList, m_storage);
    NetworkListSerialiser networks(m_serviceList, m_storage);
    bool ok = services.write();
    if (!ok) m_failure = services.failure();
    // The assignment inside the condition runs only while ok holds, so the first failure skips the
    // later streams and its text is not overwritten.
    if (ok && !(ok = channels.write())) m_failure = channels.failure();
    if (ok && !(ok = networks.write())) m_failure = networks.failure();
    if (!ok) {
        m_storage.abandonGroup();
        return false;
    }
    if (!m_storage.commitGroup()) {
        m_failure = "the new list could not be switched to";
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s\n", m_failure.charArray()));
        return false;
    }
    m_serviceList.clearChanged();
    return true;
}

bool IVRAServiceListSerialiser::read() {
    m_failure.clear();
    ServiceListSerialiser services(m_applicationList, m_serviceList, m_storage);
    ChannelListSerialiser channels(m_serviceList, m_storage);
    NetworkListSerialiser networks(m_serviceList, m_storage);
    bool ok = services.read();
    if (!ok) m_failure = services.failure();
    if (ok && !(ok = channels.read())) m_failure = channels.failure();
    if (ok && !(ok = networks.read())) m_failure = networks.failure();
    if (!ok) return false;
    m_serviceList.clearChanged();
    return true;
}
