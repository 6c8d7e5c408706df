// STBAppObjectFactory: the application objects of a receiver without recording: no DVR helper,
// the tuner manager STBTunerManager (over the application, its service list and preferences, the
// application selecting for it), STBPresentationHelper, the plain DialogNavigator, whose PIN
// entry is the application's, and the event actions DummyDvrEventActions, which offer nothing.
// It owns them; the start-up log names them.
#ifndef APP_STBAPPOBJECTFACTORY_H
#define APP_STBAPPOBJECTFACTORY_H

#include "app/AnyAppObjectFactory.h"

#include <memory>

class DummyDvrEventActions;
class STBPresentationHelper;
class STBTunerManager;

class STBAppObjectFactory : public AnyAppObjectFactory {
public:
    STBAppObjectFactory();
    ~STBAppObjectFactory() override;

    bool createAppObjects(UIFramework& framework, SVGContext& context, DemoApp& app) override;
    AnyDvrHelper* getDvrHelper() override { return nullptr; }
    AnyTunerManager* getTunerManager() override;
    AnyPresentationHelper* getPresentationHelper() override;
    DialogNavigator* getDialogNavigator() override { return m_navigator.get(); }
    // Nothing to enable or disable without recording: false.
    bool enableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    bool disableDvrReady(UIFramework&, SVGContext&, DemoApp&) override { return false; }
    // What a guide event offers the recorder here: nothing.
    DummyDvrEventActions* getDvrEventActions() const { return m_eventActions.get(); }

private:
    std::unique_ptr<STBTunerManager> m_tuners;
    std::unique_ptr<STBPresentationHelper> m_presentation;
    std::unique_ptr<DialogNavigator> m_navigator;
    std::unique_ptr<DummyDvrEventActions> m_eventActions;
};

#endif
