// AppTuner: the application tuner of the receiver: the views of Tuner over the application's
// service list, with the tuner manager that answers for the restricted view, and the parental
// authorisation and selection of a service on a tuner's navigation record.
#ifndef APP_SERVICELISTVIEWS_APPTUNER_H
#define APP_SERVICELISTVIEWS_APPTUNER_H

#include "app/servicelistviews/Tuner.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class AnyServiceSelectionControl;
class AuthorisationMethod;
class ServiceNavigationInfo;

class AppTuner : public Tuner {
public:
    // The outcome of preAuthoriseServiceInView.
    enum : int { REFUSED = 0, AUTHORISED = 1, NO_AUTHORISATION_NEEDED = 2 };

    // Without a selection control the tuner selects nothing (its views still work).
    AppTuner(AnyTunerManager& tuners, DemoServiceList& list, AnyTunerViewPreferences& preferences, AnyServiceSelectionControl* control = nullptr)
        : Tuner(tuners, list, preferences), m_control(control) {}

    // Parental authorisation of the service at a position of the view (null: the current view).
    // An unlocked service needs none; a locked one is authorised when the tuner manager already
    // authorised it or the method grants it (REFUSED without a method). An authorised service
    // becomes the record's last authorised one. REFUSED for a position outside the view.
    int preAuthoriseServiceInView(ServiceNavigationInfo& navigation, int viewIndex, ServiceListView* view, AuthorisationMethod* method);
    // Selects the service (a service-list index) on the record's tuner, with the main decoder
    // set on the main picture's tuner and the second one elsewhere; its status messages go to
    // target. On success the record takes it as its selected service. False when the index is
    // outside the list or the middleware refuses.
    bool selectPreAuthorisedService(CountedPointerOfUIMessageTargetPtr target, ServiceNavigationInfo& navigation, int serviceIndex);

private:
    AnyServiceSelectionControl* m_control;
};

#endif
