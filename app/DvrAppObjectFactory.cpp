#include "app/DvrAppObjectFactory.h"

#include "app/DvrTunerAppAdapter.h"
#include "app/AppRecordings.h"
#include "app/AutoMessagePrompt.h"
#include "app/DemoApp.h"
#include "app/DialogNavigator.h"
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
    m_navigator.reset();
    m_presentation.reset();
    m_recordings.reset();
    m_recordingStore.reset();
    if (m_adapter != nullptr) m_adapter->setManager(nullptr);
    m_tuners.reset();
    m_adapter.reset();
}

bool DvrAppObjectFactory::createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) {
    m_adapter.reset(new DvrTunerAppAdapter(framework, context, app));
    m_tuners.reset(new TunerManager(*m_adapter, app.serviceList(), app.preferences(), app, *m_adapter, app.getNumberOfTuners()));
    m_adapter->setManager(m_tuners.get());
    IVRAControlInterface* control = app.controlInterface();
    m_recordingStore.reset(new DvrAppRecordingStore(control != nullptr ? control->dvr() : nullptr));
    m_recordings.reset(new AppRecordings(*m_recordingStore, control));
    m_presentation.reset(new STBPresentationHelper);
    m_navigator.reset(new DialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }));
    StartupLog::note("app/demoapp", "the recording build's objects: DvrAppObjectFactory (tuner manager TunerManager, recording records AppRecordings)");
    StartupLog::absent("app/demoapp", "DvrHelper", "Recording and tuner UI logic");
    return true;
}

AnyTunerManager* DvrAppObjectFactory::getTunerManager() { return m_tuners.get(); }

AnyPresentationHelper* DvrAppObjectFactory::getPresentationHelper() { return m_presentation.get(); }
