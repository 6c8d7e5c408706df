#include "app/servicelistviews/STBTunerManager.h"

#include <cstddef>

STBTunerManager::STBTunerManager(int numberOfTuners) : m_tuners(static_cast<std::size_t>(numberOfTuners > 0 ? numberOfTuners : 1)) {
    for (int t = 0; t < getNumberOfTuners(); ++t) m_tuners[static_cast<std::size_t>(t)].navigation.initialise(-1, -1, t);
}

bool STBTunerManager::initialise(int currentService, int previousService) {
    for (int t = 0; t < getNumberOfTuners(); ++t) {
        TunerRecord& record = m_tuners[static_cast<std::size_t>(t)];
        record.navigation.initialise(t == 0 ? currentService : -1, previousService, t);
        record.notifiedService = -1;
    }
    return true;
}

ServiceNavigationInfo* STBTunerManager::serviceNavigator(int tuner) {
    return validTuner(tuner) ? &m_tuners[static_cast<std::size_t>(tuner)].navigation : nullptr;
}

const ServiceNavigationInfo* STBTunerManager::serviceNavigator(int tuner) const {
    return validTuner(tuner) ? &m_tuners[static_cast<std::size_t>(tuner)].navigation : nullptr;
}

int STBTunerManager::getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const {
    return serviceNavigator(getLastSelectedPrimaryVideoTunerId())->getLastAuthorisedUIService();
}

bool STBTunerManager::isServiceSelectedOnTuner(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr && navigation->isServiceSelected();
}

int STBTunerManager::getFirstUnusedTuner() const {
    for (int t = 0; t < getNumberOfTuners(); ++t) {
        if (t != getPrimaryVideoTunerId() && t != m_secondary) return t;
    }
    return -1;
}

int STBTunerManager::getLastRequestedService(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr ? navigation->getRequestedService() : -1;
}

void STBTunerManager::setRequestedService(int tuner, int service) {
    if (ServiceNavigationInfo* navigation = serviceNavigator(tuner)) navigation->setRequestedService(service);
}

void STBTunerManager::setPreviousService(int tuner, int service) {
    if (ServiceNavigationInfo* navigation = serviceNavigator(tuner)) navigation->setPreviousService(service);
}

int STBTunerManager::getPreviousService(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr ? navigation->getPreviousService() : -1;
}

void STBTunerManager::notifyServiceIndex(int tuner, int service) {
    if (validTuner(tuner)) m_tuners[static_cast<std::size_t>(tuner)].notifiedService = service;
}

int STBTunerManager::getNotifiedServiceIndex(int tuner) const {
    return validTuner(tuner) ? m_tuners[static_cast<std::size_t>(tuner)].notifiedService : -1;
}

void STBTunerManager::notifyServiceRemoved(int service) {
    if (service < 0) return;
    for (TunerRecord& record : m_tuners) {
        record.navigation.notifyServiceRemoved(service);
        if (record.notifiedService == service) {
            record.notifiedService = -1;
        } else if (record.notifiedService > service) {
            --record.notifiedService;
        }
    }
}

// Tuner 0 shows the main picture: a service last authorised there needs no new authorisation
// while another service is requested, and otherwise as far as its playing event was authorised.
// A service last authorised on the second picture's tuner is judged by the main tuner's record.
bool STBTunerManager::isServiceAlreadyAuthorised(int service) const {
    const ServiceNavigationInfo* primary = serviceNavigator(getPrimaryVideoTunerId());
    if (primary->getLastAuthorisedUIService() == service) {
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    }
    const ServiceNavigationInfo* secondary = serviceNavigator(m_secondary);
    if (secondary != nullptr && secondary->getLastAuthorisedUIService() == service) {
        return primary->getRequestedService() != service || primary->isEventPlayingAuthorised();
    }
    return false;
}
