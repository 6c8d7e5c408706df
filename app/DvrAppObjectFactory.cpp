/*
 * Builds the recording objects in order of dependency and takes them down again.
 * createAppObjects() makes the adapter and tuner manager, then what the DVR helper works with,
 * then the helper and the navigator; raw pointers pass between them while the unique_ptr members
 * keep ownership. Some of them point at each other, so a setter closes the ring after construction
 * and the destructor opens it before deleting. Whether the control interface has a playback
 * factory decides the helper, the navigator and the trailer bookings.
 */
#include "app/DvrAppObjectFactory.h"

#include "app/DvrTunerAppAdapter.h"
#include "app/AppRecordings.h"
#include "app/DvrHelper.h"
#include "app/DvrHelperAppAdapter.h"
#include "app/DvrModuleOverInterface.h"
#include "app/DvrPresentationHelper.h"
#include "app/DvrTunerRequestsOverManager.h"
#include "app/freeviewplayback/FreeviewPlaybackDialogNavigator.h"
#include "app/freeviewplayback/FreeviewPlaybackUIApp.h"
#include "app/freeviewplayback/TrailerBookingOffer.h"
#include "ivra/ApplicationRecording.h"
#include "slx/guide/IVRAReminderManager.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DvrDialogNavigator.h"
#include "app/FrontPanelDisplay.h"
#include "app/TunerManager.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/STBPresentationHelper.h"
#include "dvr/IVRADvrInterface.h"
#include "ivra/IVRAControlInterface.h"
#include "porting/tuners/zaz_tuner.h"
#include "ui_framework_src/UIFramework.h"
#include "ui_framework_src/UIResourceManager.h"
#include "ui_framework_src/UITimerMessage.h"
#include "ivra/StartupLog.h"

DvrAppObjectFactory::DvrAppObjectFactory() {}

// The navigator goes first (a screen it opened may still ask the tuner manager), the adapter
// last (the manager's timer is its).
DvrAppObjectFactory::~DvrAppObjectFactory() {
    // This flag is static and would outlast the factory, so it is switched off here.
    ApplicationRecording::setRecordsReminders(false);
    m_trailers.reset();
    // The helper was built on this adapter, so the adapter is deleted later and must first forget
    // the helper. The null tests cover a factory whose createAppObjects() never ran.
    if (m_helperApp != nullptr) m_helperApp->setHelper(nullptr);
    if (m_tuners != nullptr) m_tuners->installHandlesToExternalObjects(nullptr);
    // The helper was handed the booking side, the requests and the module, so it goes before them.
    m_helper.reset();
    m_bookingSide.reset();
    m_requests.reset();
    m_module.reset();
    m_helperApp.reset();
    m_navigator.reset();
    m_presentation.reset();
    m_recordings.reset();
    m_recordingStore.reset();
    // The manager was built on the adapter, which therefore outlives it; its pointer back is
    // cleared before the manager goes.
    if (m_adapter != nullptr) m_adapter->setManager(nullptr);
    m_tuners.reset();
    m_adapter.reset();
}

bool DvrAppObjectFactory::createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) {
    m_adapter.reset(new DvrTunerAppAdapter(framework, context, app));
    m_tuners.reset(new TunerManager(*m_adapter, app.serviceList(), app.preferences(), app, *m_adapter, app.getNumberOfTuners()));
    // Manager and adapter need each other: the adapter is made first, without a manager, and
    // learns of it here.
    m_adapter->setManager(m_tuners.get());
    IVRAControlInterface* control = app.controlInterface();
    // Without a control interface the store is made on a null DVR, reminders stays null and
    // m_module stays empty; these nulls are passed on to the helper below.
    m_recordingStore.reset(new DvrAppRecordingStore(control != nullptr ? control->dvr() : nullptr));
    m_recordings.reset(new AppRecordings(*m_recordingStore, control));
    IVRAReminderManager* reminders = nullptr;
    if (control != nullptr) control->reminderManager(reminders);
    IVRADvrInterface* dvr = control != nullptr ? control->dvr() : nullptr;
    if (dvr != nullptr) m_module.reset(new DvrModuleOverInterface(*dvr));
    m_presentation.reset(new DvrPresentationHelper(m_tuners.get(), reminders));
    m_helperApp.reset(new DvrHelperAppAdapter(framework, context, app));
    m_requests.reset(new DvrTunerRequestsOverManager(*m_tuners));
    // With the recording profile the helper is the profile's, which drives its booking system.
    const bool profile = control != nullptr && control->freeviewPlaybackFactory() != nullptr;
    if (profile) {
        // The booking side must exist first, as the helper takes it by reference.
        m_bookingSide.reset(new FreeviewPlayback::BookingSideOverInterface(*control, framework));
        m_helper.reset(new FreeviewPlayback::FPDvrHelper(*m_helperApp, app.preferences(), app.serviceList(), *m_bookingSide));
    } else {
        m_helper.reset(new DvrHelper(*m_helperApp, app.preferences(), app.serviceList()));
    }
    // The helper gets its partners before the application adapter and the tuner manager learn of
    // it further down, so neither can reach a half-connected helper.
    m_helper->installHandlesToExternalObjects(m_tuners.get(), m_requests.get(), m_presentation.get(), m_module.get(), reminders, m_recordings.get());
    // The PIN request captures the application by reference, so the application must outlive the
    // navigator.
    if (profile)
        m_navigator.reset(new FreeviewPlaybackDialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }, app, *m_helper, *m_tuners));
    else
        m_navigator.reset(new DvrDialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }, app, *m_helper, *m_tuners));
    m_helperApp->setHelper(m_helper.get());
    m_tuners->installHandlesToExternalObjects(m_helper.get());
    if (profile) {
        m_trailers.reset(new FreeviewPlayback::TrailerBookingOffer(framework));
        m_trailers->startListening();
    }
    ApplicationRecording::setRecordsReminders(DvrTunerRequestsOverManager::recordsReminders());
    StartupLog::note("app/demoapp", profile ? "the recording build's objects: DvrAppObjectFactory (tuner manager TunerManager, DVR helper "
                                              "FreeviewPlayback::FPDvrHelper of the recording profile, presentation DvrPresentationHelper, "
                                              "recording records AppRecordings, archive play-out ArchivePlayer, navigator "
                                              "FreeviewPlaybackDialogNavigator with the timers list FreeviewPlayback::TimersDialog, trailer bookings "
                                              "RelatedContentDialog on green)"
                                            : "the recording build's objects: DvrAppObjectFactory (tuner manager TunerManager, DVR helper "
                                              "DvrHelper, presentation DvrPresentationHelper, recording records AppRecordings, archive "
                                              "play-out ArchivePlayer)");
    return true;
}

// m_trailers exists only with the profile; otherwise the result is false and the key is left to
// the caller.
bool DvrAppObjectFactory::handleLiveKey(DemoApp& app, const UIKeyPressMessage& key) {
    return m_trailers != nullptr && m_tuners != nullptr && m_trailers->onLiveKey(app, *m_tuners, key);
}

// Null until createAppObjects() has run; the factory keeps ownership, so callers must not delete
// the result.
AnyTunerManager* DvrAppObjectFactory::getTunerManager() { return m_tuners.get(); }

AnyPresentationHelper* DvrAppObjectFactory::getPresentationHelper() { return m_presentation.get(); }

AnyDvrHelper* DvrAppObjectFactory::getDvrHelper() { return m_helper.get(); }
