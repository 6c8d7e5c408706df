#include "app/STBAppObjectFactory.h"

#include "app/DemoApp.h"
#include "app/DialogNavigator.h"
#include "app/UserPreferences.h"
#include "app/freeviewplayback/FreeviewPlaybackDvrEventActions.h"
#include "app/servicelistviews/STBPresentationHelper.h"
#include "app/servicelistviews/STBTunerManager.h"
#include "ivra/StartupLog.h"

STBAppObjectFactory::STBAppObjectFactory() {}

// The navigator goes first: a screen it opened may still ask the tuner manager.
STBAppObjectFactory::~STBAppObjectFactory() {
    m_navigator.reset();
    m_eventActions.reset();
    m_presentation.reset();
    m_tuners.reset();
}

bool STBAppObjectFactory::createAppObjects(UIFramework&, SVGContext&, DemoApp& app) {
    // Without recording every selection is on tuner 0: one tuner, whatever the profile has.
    m_tuners.reset(new STBTunerManager(app, app.serviceList(), app.preferences(), app, 1));
    m_presentation.reset(new STBPresentationHelper);
    m_navigator.reset(new DialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }));
    m_eventActions.reset(new DummyDvrEventActions);
    StartupLog::note("app/demoapp", "the objects of a receiver without recording: STBAppObjectFactory (tuner manager STBTunerManager, "
                                    "no DVR helper, presentation STBPresentationHelper, event actions DummyDvrEventActions)");
    return true;
}

AnyTunerManager* STBAppObjectFactory::getTunerManager() { return m_tuners.get(); }

AnyPresentationHelper* STBAppObjectFactory::getPresentationHelper() { return m_presentation.get(); }
