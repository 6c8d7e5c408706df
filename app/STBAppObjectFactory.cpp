#include "app/STBAppObjectFactory.h"

#include "app/DemoApp.h"
#include "app/DialogNavigator.h"
#include "app/UserPreferences.h"
#include "app/servicelistviews/STBPresentationHelper.h"
#include "app/servicelistviews/STBTunerManager.h"

STBAppObjectFactory::STBAppObjectFactory() {}

// The navigator goes first: a screen it opened may still ask the tuner manager.
STBAppObjectFactory::~STBAppObjectFactory() {
    m_navigator.reset();
    m_presentation.reset();
    m_tuners.reset();
}

bool STBAppObjectFactory::createAppObjects(UIFramework&, SVGContext&, DemoApp& app) {
    // Without recording every selection is on tuner 0: one tuner, whatever the profile has.
    m_tuners.reset(new STBTunerManager(app, app.serviceList(), app.preferences(), app, 1));
    m_presentation.reset(new STBPresentationHelper);
    m_navigator.reset(new DialogNavigator(app.preferences(), [&app] { return app.askUserPin(nullptr); }));
    return true;
}

AnyTunerManager* STBAppObjectFactory::getTunerManager() { return m_tuners.get(); }

AnyPresentationHelper* STBAppObjectFactory::getPresentationHelper() { return m_presentation.get(); }
