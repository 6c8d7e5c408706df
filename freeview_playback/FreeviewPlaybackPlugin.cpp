#include "freeview_playback/FreeviewPlaybackPlugin.h"

#include "booking_system/BookingSystem.h"
#include "booking_system/CridLocationProvider.h"
#include "freeview_playback/FreeviewPlaybackDvrController.h"
#include "freeview_playback/FreeviewPlaybackDvrFactory.h"
#include "freeview_playback/FreeviewPlaybackFactory.h"
#include "ivra/DvrSupport.h"
#include "ivra/StandardSettop.h"
#include "ivra/StartupLog.h"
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
    StartupLog::absent(kModule, "FPDvrHelper (starts the booking system with the UI application)", "Freeview Playback UI");
    return true;
}

void FreeviewPlaybackPlugin::stop() {
    if (!m_factory) return;
    // The controller's thread and the reminder manager let go of the booking system first.
    if (FreeviewPlaybackDvrFactory* dvrFactory = FreeviewPlaybackDvrFactory::getInstance()) {
        if (FreeviewPlaybackDvrController* controller = dvrFactory->getDvrController()) controller->registerWithDvrModule(nullptr);
    }
    m_factory->releaseBookingSystem();
    m_provider.reset();
    m_factory.reset();
    m_bookingSystem.reset();
}
