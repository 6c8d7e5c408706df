#include "freeview_playback/FreeviewPlaybackPlugin.h"

#include "booking_system/BookingSystem.h"
#include "booking_system/CridLocationProvider.h"
#include "dvr/DvrRecordingsManager.h"
#include "dvr/IVRADvrInterface.h"
#include "freeview_playback/HeadlessBookingHelper.h"
#include "freeview_playback/FreeviewPlaybackDvrController.h"
#include "freeview_playback/FreeviewPlaybackDvrFactory.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "ivra/ApplicationRecording.h"
#include "ivra/DvrSupport.h"
#include "ivra/IVRAControlTask.h"
#include "ivra/StandardSettop.h"
#include "ivra/StartupLog.h"
#include "ivra/publishers/AnyDvrPublisher.h"
#include "ivra/publishers/AnyReminderPublisher.h"
#include "profile/ProfileAccessors.h"
#include "slx/acquisition/SDTHub.h"
#include "slx/acquisition/TimeKeeper.h"
#include "slx/guide/EITHub.h"
#include "slx/guide/IVRAReminderManager.h"

namespace {

const char kModule[] = "freeview_playback";

DvrFactory* makeProfileDvrFactory() { return new FreeviewPlaybackDvrFactory(nullptr); }

}  // namespace

FreeviewPlaybackPlugin::FreeviewPlaybackPlugin() {}

FreeviewPlaybackPlugin::~FreeviewPlaybackPlugin() { stop(); }

void FreeviewPlaybackPlugin::installDvrFactory() { DvrSupport::setFactoryMaker(makeProfileDvrFactory); }

bool FreeviewPlaybackPlugin::start(StandardSettop& setTop) {
    if (Profile_IsPVRFeaturesEnabled() != 1) return true;
    FreeviewPlaybackDvrFactory* dvrFactory = FreeviewPlaybackDvrFactory::getInstance();
    if (dvrFactory != nullptr && setTop.dvrFactory() != dvrFactory) dvrFactory = nullptr;
    m_factory.reset(new FreeviewPlaybackFactory(setTop.eitHub(), setTop.eitCache(), setTop.sdtHub(), setTop.timeKeeper(),
                                                setTop.reminderManager(), dvrFactory));
    m_bookingSystem.reset(m_factory->createBookingSystem());
    m_provider.reset(m_factory->createCridLocationProvider());
    // Without the menu application the headless helper starts the booking system once the
    // recording drive is up and records the bookings' broadcasts (on tuner 0) as their reminders
    // start, to their stop times. A service of type 0x19 is HD (the HD preference picks among the
    // broadcasts).
    IVRAControlTask* task = setTop.uiControlTask();
    IVRAReminderManager* reminders = setTop.reminderManager();
    if (task == nullptr || reminders == nullptr) {
        StartupLog::note(kModule, "no control task or reminder manager: the booking system refuses every call");
        return true;
    }
    // The application's event actions book through the booking system and find a programme's
    // broadcasts through the location provider; the control task's CRID queries resolve through it.
    task->setRecordingProfile(m_bookingSystem.get(), m_provider.get(), &m_locators);
    task->setRecordingProfileFactory(m_factory.get());
    m_task = task;
    if (ApplicationRecording::drivesBookings()) {
        // The menu application's DVR helper starts the booking system with its UI glue once the
        // recording drive is up, and records and stops the bookings' broadcasts.
        StartupLog::note(kModule, "the booking system is driven by the application's DVR helper (FreeviewPlayback::FPDvrHelper); no headless helper");
        return true;
    }
    StartupLog::note(kModule, "the booking system is driven by the headless helper (FreeviewPlayback::HeadlessBookingHelper)");
    m_dvrHelper.reset(new FreeviewPlayback::HeadlessBookingHelper(
        *m_factory, *m_bookingSystem, *reminders,
        [task] { return task->dvr() != nullptr && task->dvr()->getDvrModuleStatus() == DvrRecordingsManager::STATUS_READY; },
        [task](const IVRAReminder& reminder) {
            return task->dvr() != nullptr && task->dvr()->startRecording(reminder, 0, 0, DVR_RECORDING_BOOKED, true, 0) == DVR_RECORDING_STARTED;
        },
        [task](int recordingId) { return task->dvr() != nullptr && task->dvr()->stopRecording(recordingId); },
        [task](int recordingId) { return task->dvr() != nullptr && task->dvr()->eraseRecording(recordingId); },
        [task] { return task->getCurrentDateTime(); },
        [task](int onid, int tsid, int sid) { return task->isServiceHD(unsigned(onid), unsigned(tsid), unsigned(sid)); }));
    m_dvrHelper->start();
    m_reminderPublisher = task->getReminderPublisher();
    if (m_reminderPublisher != nullptr) m_reminderPublisher->registerListener(m_dvrHelper.get());
    m_dvrPublisher = task->getDvrPublisher();
    if (m_dvrPublisher != nullptr) m_dvrPublisher->registerListener(m_dvrHelper.get());
    return true;
}

bool FreeviewPlaybackPlugin::bookingSystemRuns() const {
    if (!m_bookingSystem || !m_bookingSystem->isInitialised()) return false;
    return m_dvrHelper ? m_dvrHelper->bookingSystemStarted() : ApplicationRecording::drivesBookings();
}

void FreeviewPlaybackPlugin::stop() {
    if (!m_factory) return;
    if (m_task != nullptr) {
        m_task->setRecordingProfile(nullptr, nullptr);
        m_task->setRecordingProfileFactory(nullptr);
    }
    m_task = nullptr;
    if (m_reminderPublisher != nullptr) m_reminderPublisher->deregisterListener(m_dvrHelper.get());
    m_reminderPublisher = nullptr;
    if (m_dvrPublisher != nullptr) m_dvrPublisher->deregisterListener(m_dvrHelper.get());
    m_dvrPublisher = nullptr;
    if (m_dvrHelper) m_dvrHelper->stop();
    // The controller's thread and the reminder manager let go of the booking system first.
    if (FreeviewPlaybackDvrFactory* dvrFactory = FreeviewPlaybackDvrFactory::getInstance()) {
        if (FreeviewPlaybackDvrController* controller = dvrFactory->getDvrController()) controller->registerWithDvrModule(nullptr);
    }
    m_factory->releaseBookingSystem();
    m_provider.reset();
    m_factory.reset();
    m_bookingSystem.reset();
    m_dvrHelper.reset();
}
