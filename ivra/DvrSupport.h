// DvrSupport: recording management in the receiver: the DVR porting adapter (made early in the
// middleware's start-up), and once the control task runs, the DVR factory's objects over the
// control task's faces, the control task's recording API and the DVR's removable-device
// listener, which brings an external recording drive up when it is connected.
#ifndef IVRA_DVRSUPPORT_H
#define IVRA_DVRSUPPORT_H

#include "dvr/DvrFactory.h"
#include "dvr/KalvixerDvrIF.h"
#include "dvr/KalvixerRecordingsRegister.h"
#include "dvr/Testtool.h"
#include "ivra/ControlTaskDvrFaces.h"
#include "ivra/publishers/AnyRemovableDeviceStateListener.h"

#include <memory>

class IVRAControlTask;

class DvrSupport : public AnyRemovableDeviceStateListener {
public:
    DvrSupport() {}
    ~DvrSupport() override;

    KalvixerDvrIF& adapter() { return m_adapter; }
    // The maker of the DVR factory of a recording profile, installed by the program that links the
    // profile (before start-up); without one the plain factory is made.
    typedef DvrFactory* (*FactoryMaker)();
    static void setFactoryMaker(FactoryMaker maker);
    static bool hasFactoryMaker();
    DvrFactory* factory() const { return m_factory.get(); }

    // Builds the DVR objects and hands the recording API to the control task; false when the
    // factory failed (the receiver then runs without recording). subtitles may be null.
    bool start(IVRAControlTask& task, AudioIF& audio, SubtitleIF* subtitles, SystemTimeClockIF& clock, AnyPmtProvider& pmtProvider,
               const ServiceList& serviceList, MessageQueue& controlTaskQueue, AnySolvaneClient& videoClient, bool secondDecoderSet);
    // Takes the recording API back from the control task and deletes the DVR objects.
    void stop();

    // The recordings register of the test protocol over the two tuners; false when its commands
    // could not be registered.
    bool startRegister(AnyTuner* first, AnyTuner* second, AnyKalvixerReplies& replies);
    // Before the replies go.
    void stopRegister() { m_register.reset(); }

    IVRADvrInterface* dvr() const { return m_factory != nullptr ? m_factory->dvrInterface() : nullptr; }

    void deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) override;
    void deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) override;

private:
    KalvixerDvrIF m_adapter;
    dvr::Testtool m_testtool;
    std::unique_ptr<ControlTaskDvrFaces> m_faces;
    std::unique_ptr<DvrFactory> m_factory;
    std::unique_ptr<KalvixerRecordingsRegister> m_register;
    IVRAControlTask* m_task = nullptr;
};

#endif
