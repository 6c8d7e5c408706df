/*
 * Gives the MHEG host functions one face over the control task and a copy of the IP settings.
 * Operations pass straight to the task, or answer a neutral value when there is none. Settings
 * come in through ipSettingsUpdated and go out through ipSettings, both under m_devicesLock, so a
 * reader never gets a half-written record.
 */
#include "ivra/DiruSetTopLink.h"

#include "ivra/AnyIPSettingsPublisher.h"
#include "ivra/IVRAControlTask.h"

DiruSetTopLink::DiruSetTopLink(AnySetTop& setTop, IVRAControlTask* task, AnyIPSettingsPublisher* ipSettings)
    : m_setTop(setTop), m_task(task), m_ipSettings(ipSettings) {
    // Numbered here so that record 1 names its own device even before the first update arrives.
    m_devices[1].device = 1;
}

DiruSetTopLink::~DiruSetTopLink() { remove(); }

void DiruSetTopLink::install() {
    // The publisher hands a new listener the last settings at once.
    if (m_ipSettings != nullptr && !m_listening) m_listening = m_ipSettings->registerListener(this);
    // Installed after listening starts, so the host functions find the link with its records
    // already filled.
    DIRU_InstallSetTop(this);
    m_installed = true;
}

void DiruSetTopLink::remove() {
    // Clears the face only while it is still this link, so another link installed since then stays
    // in place. The two flags make a second call harmless, as when the destructor follows an
    // explicit remove.
    if (m_installed && DIRU_SetTop() == this) DIRU_InstallSetTop(nullptr);
    m_installed = false;
    // No null check is needed: m_listening can be true only after registering through this same
    // pointer.
    if (m_listening) m_ipSettings->deregisterListener(this);
    m_listening = false;
}

AnySetTop& DiruSetTopLink::setTop() { return m_setTop; }

int DiruSetTopLink::currentService() {
    IVRAControlTask* task = controlTask();
    return task != nullptr ? task->getCurrentService() : 0;
}

bool DiruSetTopLink::isMhegEnabled() {
    IVRAControlTask* task = controlTask();
    return task != nullptr && task->isMhegEnabled();
}

bool DiruSetTopLink::selectService(const ServiceSelectionParameters& parameters) {
    IVRAControlTask* task = controlTask();
    return task != nullptr && task->selectService(parameters, false);
}

int DiruSetTopLink::selectedTuner() {
    IVRAControlTask* task = controlTask();
    return task != nullptr ? task->getSelectedTuner() : 0;
}

bool DiruSetTopLink::postMessage(AnyMessage* message) {
    IVRAControlTask* task = controlTask();
    return task != nullptr && task->postMessage(message);
}

AnyServiceSupervisor* DiruSetTopLink::serviceSupervisor(int tuner) {
    IVRAControlTask* task = controlTask();
    // The sign is tested before the cast, since -1 would otherwise become a huge unsigned tuner
    // number.
    return task != nullptr && tuner >= 0 ? task->getServiceSupervisor(static_cast<unsigned>(tuner)) : nullptr;
}

int DiruSetTopLink::webBrowserLaunch(const char* url) {
    IVRAControlTask* task = controlTask();
    return task != nullptr ? task->webBrowserLaunch(url) : 0;
}

int DiruSetTopLink::webBrowserSupport(const char* url) {
    IVRAControlTask* task = controlTask();
    return task != nullptr ? task->webBrowserSupport(url) : 0;
}

AnyGuidancePublisher* DiruSetTopLink::guidancePublisher() {
    IVRAControlTask* task = controlTask();
    return task != nullptr ? task->getGuidancePublisher() : nullptr;
}

IPParams DiruSetTopLink::ipSettings(unsigned device) {
    std::lock_guard<std::mutex> hold(m_devicesLock);
    // Every number but 1 reads record 0, which keeps the index inside the array.
    return m_devices[device == 1 ? 1 : 0];
}

void DiruSetTopLink::ipSettingsUpdated(const IPParams& params) {
    // There are only two records, so an update for device 2 is dropped rather than written past
    // the end.
    if (params.device > 1) return;
    std::lock_guard<std::mutex> hold(m_devicesLock);
    m_devices[params.device] = params;
}
