// DvrAppObjectFactory: the application objects of a receiver with recording: the tuner manager
// TunerManager (over the application, its list and preferences, and the adapter
// DvrTunerAppAdapter to the application's prompts and the control API, with its UI timers, with
// the profile's tuner count), the store of the application's records of recordings (AppRecordings
// over the DVR's associated data), the DVR helper DvrHelper (over the application, the DVR
// interface, the reminder manager and the tuner manager; the recording profile's
// FreeviewPlayback::FPDvrHelper when the control task carries the profile's factory), the recording build's presentation helper
// DvrPresentationHelper and the navigator (DvrDialogNavigator; the recording profile's
// FreeviewPlaybackDialogNavigator with the profile, and the profile's offer of trailer bookings).
// It owns what it made.
#ifndef APP_DVRAPPOBJECTFACTORY_H
#define APP_DVRAPPOBJECTFACTORY_H

#include "app/AnyAppObjectFactory.h"

#include <memory>

class AppRecordings;
class DvrAppRecordingStore;
class DvrHelper;
class DvrHelperAppAdapter;
class DvrModuleOverInterface;
class DvrPresentationHelper;
class DvrTunerRequestsOverManager;
class DvrTunerAppAdapter;
class TunerManager;
namespace FreeviewPlayback {
class AnyBookingSide;
class TrailerBookingOffer;
}

class DvrAppObjectFactory : public AnyAppObjectFactory {
public:
    DvrAppObjectFactory();
    ~DvrAppObjectFactory() override;

    bool createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) override;
    AnyDvrHelper* getDvrHelper() override;
    AnyTunerManager* getTunerManager() override;
    AnyPresentationHelper* getPresentationHelper() override;
    DialogNavigator* getDialogNavigator() override { return m_navigator.get(); }
    bool enableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    bool disableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    // With the recording profile: green opens the watched service's trailer bookings.
    bool handleLiveKey(DemoApp& app, const UIKeyPressMessage& key) override;
    TunerManager* tunerManager() { return m_tuners.get(); }
    AppRecordings* recordings() { return m_recordings.get(); }
    DvrHelper* dvrHelper() { return m_helper.get(); }

private:
    std::unique_ptr<DvrTunerAppAdapter> m_adapter;
    std::unique_ptr<TunerManager> m_tuners;
    std::unique_ptr<DvrAppRecordingStore> m_recordingStore;
    std::unique_ptr<AppRecordings> m_recordings;
    std::unique_ptr<DvrPresentationHelper> m_presentation;
    std::unique_ptr<DialogNavigator> m_navigator;
    std::unique_ptr<DvrHelperAppAdapter> m_helperApp;
    std::unique_ptr<DvrModuleOverInterface> m_module;
    std::unique_ptr<DvrTunerRequestsOverManager> m_requests;
    std::unique_ptr<FreeviewPlayback::AnyBookingSide> m_bookingSide;
    std::unique_ptr<DvrHelper> m_helper;
    std::unique_ptr<FreeviewPlayback::TrailerBookingOffer> m_trailers;
};

#endif
