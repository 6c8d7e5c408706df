#include "hbb_solvane_src/HbbBroadbandConnectionChecker.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/InternetParams.h"
#include "ivra/publishers/InternetMonitorEventsPublisher.h"

namespace {

std::mutex g_instanceMutex;
HbbBroadbandConnectionChecker* g_instance = nullptr;

}  // namespace

HbbBroadbandConnectionChecker* HbbBroadbandConnectionChecker::makeInstance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    if (g_instance == nullptr) g_instance = new HbbBroadbandConnectionChecker;
    return g_instance;
}

HbbBroadbandConnectionChecker* HbbBroadbandConnectionChecker::instance() {
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    return g_instance;
}

HbbBroadbandConnectionChecker* HbbBroadbandConnectionChecker::create(IVRAControlInterface* control) {
    HbbBroadbandConnectionChecker* checker = makeInstance();
    std::lock_guard<std::mutex> lock(checker->m_mutex);
    checker->m_control = control;
    checker->listenIfReady();
    return checker;
}

void HbbBroadbandConnectionChecker::destroy() {
    HbbBroadbandConnectionChecker* checker = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_instanceMutex);
        checker = g_instance;
        g_instance = nullptr;
    }
    if (checker == nullptr) return;
    {
        std::lock_guard<std::mutex> lock(checker->m_mutex);
        checker->stopListening();
    }
    delete checker;
}

void HbbBroadbandConnectionChecker::registerCallback(HBB_InternetStatusCallback callback, void* userData) {
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_callback = callback;
        m_userData = userData;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    listenIfReady();
}

void HbbBroadbandConnectionChecker::deregisterCallback() {
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        m_callback = nullptr;
        m_userData = nullptr;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    stopListening();
}

// The publisher delivers its last report at once, on this thread, under its own mutex.
void HbbBroadbandConnectionChecker::listenIfReady() {
    bool haveCallback = false;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        haveCallback = m_callback != nullptr;
    }
    if (m_listening || m_control == nullptr || !haveCallback) return;
    InternetMonitorEventsPublisher* publisher = m_control->getInternetMonitorEventsPublisher();
    m_listening = publisher != nullptr && publisher->registerListener(this);
}

void HbbBroadbandConnectionChecker::stopListening() {
    if (!m_listening || m_control == nullptr) return;
    if (InternetMonitorEventsPublisher* publisher = m_control->getInternetMonitorEventsPublisher()) {
        publisher->deregisterListener(this);
    }
    m_listening = false;
}

void HbbBroadbandConnectionChecker::internetStatusUpdatedEvent(const InternetParams& params) {
    m_connected = params.connected();
    HBB_InternetStatusCallback callback = nullptr;
    void* userData = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_callbackMutex);
        callback = m_callback;
        userData = m_userData;
    }
    if (callback != nullptr) callback(userData, params.connected());
}
