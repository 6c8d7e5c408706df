#include "ivra/diru/DiruPmtClient.h"

#include "slx/acquisition/PMTHub.h"
#include "slx/tables/PMT.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("slx/chilpmtclient", false);

namespace {
std::atomic<DiruPmtClient*> s_instance{nullptr};
}

void DiruPmtClient::Observer::update(const TransportStreamAddress&, const CountedPointerOfPMT& pmt, int numPmtsInPat) {
    ZidadMutexLock lock(m_mutex);
    if (pmt.isNull()) return;
    SubtableSectionConstIterator first = pmt->beginSection();
    if (first == pmt->endSection()) return;
    CountedPointerOfSection section = first.section();
    if (section.isNull()) return;
    int programme = int(PMT::programNo(*section));
    for (const PMTChangedCallback& c : m_callbacks)
        c.function(programme, section->body(), section->length(), numPmtsInPat, c.userData);
}

void DiruPmtClient::Observer::remove(const TransportStreamAddress&, unsigned programme) {
    ZidadMutexLock lock(m_mutex);
    for (const PMTChangedCallback& c : m_callbacks) c.function(int(programme), nullptr, 0, 0, c.userData);
}

bool DiruPmtClient::Observer::addCallback(DIRU_PmtCallback function, void* userData) {
    ZidadMutexLock lock(m_mutex);
    if (!function) return false;
    for (const PMTChangedCallback& c : m_callbacks)
        if (c.function == function) return false;
    m_callbacks.push_back(PMTChangedCallback{function, userData});
    return true;
}

bool DiruPmtClient::Observer::removeCallback(DIRU_PmtCallback function) {
    ZidadMutexLock lock(m_mutex);
    for (auto it = m_callbacks.begin(); it != m_callbacks.end(); ++it) {
        if (it->function == function) {
            m_callbacks.erase(it);
            break;
        }
    }
    return !m_callbacks.empty();
}

unsigned DiruPmtClient::Observer::callbackCount() {
    ZidadMutexLock lock(m_mutex);
    return unsigned(m_callbacks.size());
}

DiruPmtClient::DiruPmtClient(PMTHub* hub0, PMTHub* hub1) : m_hubs{hub0, hub1} {}

DiruPmtClient::~DiruPmtClient() {
    DiruPmtClient* self = this;
    s_instance.compare_exchange_strong(self, nullptr);
    for (int tuner = 0; tuner < 2; ++tuner)
        if (m_hubs[tuner]) m_hubs[tuner]->deregisterFromPMTUpdates(m_observers[tuner]);
}

bool DiruPmtClient::initialise() {
    s_instance.store(this);
    return m_observers[0].initialise() && m_observers[1].initialise();
}

DiruPmtClient* DiruPmtClient::instance() { return s_instance.load(); }

PMTHub* DiruPmtClient::hubOf(int tuner) const { return tuner == 0 || tuner == 1 ? m_hubs[tuner] : nullptr; }

bool DiruPmtClient::registerPMTObserver(int tuner, DIRU_PmtCallback function, void* userData) {
    DiruPmtClient* client = instance();
    return client && client->registerObserver(tuner, function, userData);
}

bool DiruPmtClient::deregisterPMTObserver(int tuner, DIRU_PmtCallback function) {
    DiruPmtClient* client = instance();
    return client && client->deregisterObserver(tuner, function);
}

bool DiruPmtClient::getPMTforService(int tuner, unsigned programNumber) {
    DiruPmtClient* client = instance();
    return client && client->updatePMTforService(tuner, programNumber);
}

bool DiruPmtClient::registerObserver(int tuner, DIRU_PmtCallback function, void* userData) {
    PMTHub* hub = hubOf(tuner);
    if (!hub) {
        trace_output(&s_tracer, 4, 1, 0, trace_string("no PMT hub on tuner %d\n", tuner));
        return false;
    }
    if (!m_observers[tuner].addCallback(function, userData)) return false;
    hub->registerForPMTUpdates(m_observers[tuner], 0, true);
    return true;
}

bool DiruPmtClient::deregisterObserver(int tuner, DIRU_PmtCallback function) {
    PMTHub* hub = hubOf(tuner);
    if (!hub) return false;
    // The observer serves every call-back of the tuner: it leaves the hub only with the last one.
    if (!m_observers[tuner].removeCallback(function)) hub->deregisterFromPMTUpdates(m_observers[tuner]);
    return true;
}

bool DiruPmtClient::updatePMTforService(int tuner, unsigned programNumber) {
    PMTHub* hub = hubOf(tuner);
    return hub && hub->updatePMTforService(m_observers[tuner], programNumber);
}
