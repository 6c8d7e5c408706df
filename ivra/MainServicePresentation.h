// MainServicePresentation: the control task's main service supervisor as the audio and video
// resource managers need it to put the broadcast back when a decoder comes back from a resource
// client: its active decoder set, its current service and its immediate component selector.
#ifndef IVRA_MAINSERVICEPRESENTATION_H
#define IVRA_MAINSERVICEPRESENTATION_H

#include "slx/av/AnyMainServicePresentation.h"

class IVRAControlTask;
class ServiceSupervisor;

class MainServicePresentation : public AnyMainServicePresentation {
public:
    explicit MainServicePresentation(IVRAControlTask& task) : m_task(task) {}

    bool activeDecoderSet(DecoderSet& set) const override;
    bool currentServiceId(unsigned& serviceId) const override;
    bool selectAudioComponent(unsigned serviceId, int componentTag) override;
    bool selectVideoComponent(unsigned serviceId, int componentTag) override;
    bool hideVideoForDeselectedService() const override;

private:
    ServiceSupervisor* supervisor() const;

    IVRAControlTask& m_task;
};

#endif
