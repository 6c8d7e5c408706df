#include "slx/selection/VODServiceManager.h"

#include "slx/acquisition/IPTunerStatusMessage.h"
#include "slx/selection/AnyIPTunerStatusHandler.h"
#include "slx/selection/ServiceDeselectionParameters.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("externalserviceselector", false);

const int FLAGS_NUMERIC_VISIBLE_AVAILABLE = 7;
const ServiceType SERVICE_TYPE_VOD = 5;

}  // namespace

VODServiceManager::VODServiceManager(ServiceList& serviceList, AnyIPTunerStatusHandler* statusHandler)
    : m_serviceList(serviceList), m_statusHandler(statusHandler), m_supervisor(nullptr), m_selected(false) {}

bool VODServiceManager::selectService(ServiceSupervisor* supervisor, const ServiceSelectionParameters& parameters, AudioIF* audio,
                                      SystemTimeClockIF* clock, DecoderSet decoderSet) {
    if (!parameters.directAddress() || supervisor == nullptr) return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_selected) deselectLocked(ServiceDeselectionParameters(nullptr, true, true, false));
    m_supervisor = supervisor;
    if (m_serviceList.serviceExists(RESERVED_HANDLE)) m_serviceList.remove(RESERVED_HANDLE);
    Service record(quolt::String(parameters.name().charArray(), parameters.name().byteLength()), quolt::String(""), static_cast<unsigned>(parameters.serviceId()), -1, -1, -1, -1,
                   parameters.originalNetworkId(), parameters.transportStreamId(), parameters.networkId(), Service::NO_PLP, 0, 0,
                   SERVICE_TYPE_VOD, parameters.address().getNetworkType(), FLAGS_NUMERIC_VISIBLE_AVAILABLE);
    record.setHandles(RESERVED_HANDLE, RESERVED_HANDLE);
    if (!m_serviceList.addService(record)) return false;
    ServiceSelectionParameters direct(RESERVED_HANDLE, parameters.address(), parameters.name(), parameters.serviceId(),
                                      parameters.originalNetworkId(), parameters.transportStreamId(), parameters.networkId(), false,
                                      nullptr);
    supervisor->activate(direct, audio, clock, decoderSet);
    m_selected = true;
    return true;
}

void VODServiceManager::deselectService(const ServiceDeselectionParameters& parameters) {
    std::lock_guard<std::mutex> lock(m_mutex);
    deselectLocked(parameters);
}

void VODServiceManager::deselectLocked(const ServiceDeselectionParameters& parameters) {
    if (!m_selected) return;
    if (m_supervisor != nullptr) m_supervisor->deactivate(parameters);
    m_serviceList.remove(RESERVED_HANDLE);
    m_supervisor = nullptr;
    m_selected = false;
}

bool VODServiceManager::isServiceSelected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected;
}

bool VODServiceManager::setSpeed(TrickMode mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected && m_supervisor != nullptr && m_supervisor->setServiceSpeed(mode);
}

bool VODServiceManager::getSpeed(TrickMode& mode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected && m_supervisor != nullptr && m_supervisor->getServiceSpeed(mode);
}

bool VODServiceManager::setPosition(int position) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected && m_supervisor != nullptr && m_supervisor->setServicePosition(position);
}

bool VODServiceManager::getPosition(int& position) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected && m_supervisor != nullptr && m_supervisor->getServicePosition(position);
}

bool VODServiceManager::getDuration(int& duration) {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_selected && m_supervisor != nullptr && m_supervisor->getServiceDuration(duration);
}

void VODServiceManager::statusCallback(IPTunerStatusMessage* message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_statusHandler != nullptr) {
        m_statusHandler->ipTunerStatus(message);
    } else {
        delete message;
    }
}
