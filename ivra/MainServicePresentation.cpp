#include "ivra/MainServicePresentation.h"

#include "ivra/IVRAControlTask.h"
#include "slx/selection/ServiceSupervisor.h"
#include "slx/servicelist/Service.h"

ServiceSupervisor* MainServicePresentation::supervisor() const {
    return dynamic_cast<ServiceSupervisor*>(m_task.mainServiceSupervisor());
}

bool MainServicePresentation::activeDecoderSet(DecoderSet& set) const {
    ServiceSupervisor* s = supervisor();
    if (s == nullptr || s->activeServiceHandle() == 0) return false;
    set = s->activeDecoderSet();
    return true;
}

bool MainServicePresentation::currentServiceId(unsigned& serviceId) const {
    ServiceSupervisor* s = supervisor();
    Service service;
    if (s == nullptr || !s->getCurrentService(service)) return false;
    serviceId = service.id();
    return true;
}

bool MainServicePresentation::selectAudioComponent(unsigned serviceId, int componentTag) {
    ServiceSupervisor* s = supervisor();
    return s != nullptr && s->immediateSelector().selectAudioComponent(serviceId, componentTag);
}

bool MainServicePresentation::selectVideoComponent(unsigned serviceId, int componentTag) {
    ServiceSupervisor* s = supervisor();
    return s != nullptr && s->immediateSelector().selectVideoComponent(serviceId, componentTag);
}

bool MainServicePresentation::hideVideoForDeselectedService() const {
    ServiceSupervisor* s = supervisor();
    return s != nullptr && s->hideVideoForDeselectedService();
}
