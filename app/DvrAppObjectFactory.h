// DvrAppObjectFactory: the application objects of a receiver with recording: the tuner manager
// TunerManager (over the application, its list and preferences, and the adapter
// DvrTunerAppAdapter to the application's prompts and the control API, with its UI timers, with
// the profile's tuner count), the store of the application's records
// of recordings (AppRecordings over the DVR's associated data), the plain presentation helper and
// the plain DialogNavigator. The recording build's DVR helper and its dialog navigator are later
// work: until then there is no DVR helper (getDvrHelper() is null) and the tuner manager is told
// nothing of recordings. It owns what it made.
#ifndef APP_DVRAPPOBJECTFACTORY_H
#define APP_DVRAPPOBJECTFACTORY_H

#include "app/AnyAppObjectFactory.h"

#include <memory>

class AppRecordings;
class DvrAppRecordingStore;
class DvrTunerAppAdapter;
class STBPresentationHelper;
class TunerManager;

class DvrAppObjectFactory : public AnyAppObjectFactory {
public:
    DvrAppObjectFactory();
    ~DvrAppObjectFactory() override;

    bool createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) override;
    AnyDvrHelper* getDvrHelper() override { return nullptr; }
    AnyTunerManager* getTunerManager() override;
    AnyPresentationHelper* getPresentationHelper() override;
    DialogNavigator* getDialogNavigator() override { return m_navigator.get(); }
    bool enableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    bool disableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    TunerManager* tunerManager() { return m_tuners.get(); }
    AppRecordings* recordings() { return m_recordings.get(); }

private:
    std::unique_ptr<DvrTunerAppAdapter> m_adapter;
    std::unique_ptr<TunerManager> m_tuners;
    std::unique_ptr<DvrAppRecordingStore> m_recordingStore;
    std::unique_ptr<AppRecordings> m_recordings;
    std::unique_ptr<STBPresentationHelper> m_presentation;
    std::unique_ptr<DialogNavigator> m_navigator;
};

#endif
