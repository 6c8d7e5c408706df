/*
 * Builds the DVR objects over a running control task and takes them down again. start makes the
 * faces, then the factory that uses them, then gives the recording API to the task and listens for
 * drives; stop withdraws the API before deleting what is behind it. Between the two, device events
 * are passed on to the recording API.
 */
#include "ivra/DvrSupport.h"

#include "dvr/DvrDriveConfiguration.h"
#include "ivra/IVRAControlTask.h"
#include "profile/ProfileAccessors.h"

#include <atomic>

namespace {
// Shared by the whole process and read once in each start, so a maker set later affects only the
// next start.
std::atomic<DvrSupport::FactoryMaker> s_factoryMaker{nullptr};
}

void DvrSupport::setFactoryMaker(FactoryMaker maker) { s_factoryMaker.store(maker); }

bool DvrSupport::hasFactoryMaker() { return s_factoryMaker.load() != nullptr; }

DvrSupport::~DvrSupport() { stop(); }

bool DvrSupport::start(IVRAControlTask& task, AudioIF& audio, SubtitleIF* subtitles, SystemTimeClockIF& clock, AnyPmtProvider& pmtProvider,
                       const ServiceList& serviceList, MessageQueue& controlTaskQueue, AnySolvaneClient& videoClient, bool secondDecoderSet) {
    m_task = &task;
    m_faces.reset(new ControlTaskDvrFaces(task, &audio, subtitles));
    FactoryMaker maker = s_factoryMaker.load();
    m_factory.reset(maker != nullptr ? maker() : new DvrFactory());
    IVRADvrInterface* dvr = nullptr;
    // The same faces object is passed in two roles, which is why stop deletes the factory before
    // the faces.
    if (!m_factory->initialise(audio, clock, nullptr, pmtProvider, *m_faces, serviceList, controlTaskQueue, videoClient, *m_faces, &dvr,
                               m_adapter, secondDecoderSet)) {
        m_factory.reset();
        return false;
    }
    // The drive's console commands; the receiver runs on without them.
    m_testtool.registerCommands();
    // Reached only after the factory succeeded, so the task is never given the interface of a
    // failed factory.
    task.setDvr(dvr);
    task.getRemovableDeviceStatePublisher()->registerListener(this);
    return true;
}

bool DvrSupport::startRegister(AnyTuner* first, AnyTuner* second, AnyKalvixerReplies& replies) {
    m_register.reset(new KalvixerRecordingsRegister(50, first, second, &m_adapter, replies));
    return m_register->initialise();
}

void DvrSupport::stop() {
    m_register.reset();
    if (m_task != nullptr) {
        // Listening ends before the factory is deleted, because the device handlers reach the
        // recording API through it. Clearing m_task afterwards lets the destructor call stop again
        // without deregistering twice.
        m_task->getRemovableDeviceStatePublisher()->deregisterListener(this);
        m_task->setDvr(nullptr);
        m_task = nullptr;
    }
    m_factory.reset();
    m_faces.reset();
    DvrDriveConfiguration::deleteInstance();
}

void DvrSupport::deviceConnectedReadOnly(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    if (dvr() != nullptr) dvr()->deviceConnectedReadOnly(name, drive, static_cast<int>(type), static_cast<int>(format));
}

// An external recording drive comes up when it is connected.
void DvrSupport::deviceConnectedReadWrite(const char* name, unsigned int drive, RemovableDeviceType type, FileSystemFormatType format) {
    IVRADvrInterface* api = dvr();
    if (api == nullptr) return;
    api->deviceConnectedReadWrite(name, drive, static_cast<int>(type), static_cast<int>(format));
    // The API hears of every writable drive, but the update is requested only for the configured
    // recording drive, with external disks enabled and a controller present. If the configured
    // drive is 2, a stick on drive 3 is reported and nothing more.
    if (Profile_IsExternalHarddiskEnabled() == 1 && drive == DvrDriveConfiguration::getInstance().driveNumber && api->controller() != nullptr) {
        api->controller()->requestUpdateDvrSubSystem();
    }
}

void DvrSupport::deviceDisconnected(const char* name, unsigned int drive, RemovableDeviceType type) {
    if (dvr() != nullptr) dvr()->deviceDisconnected(name, drive, static_cast<int>(type));
}
