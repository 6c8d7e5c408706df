// AnyServiceSelectionControl: the calls the application tuner and the tuner manager make on the
// middleware to select and deselect services: the UI control interface's selection (whose
// service status goes to the given UI target) and the control API's deselection and event
// acquisition. The application implements it over its UI framework and control API.
//
// Used on the UI thread. Tuner ids run from 0; false when the middleware refuses.
#ifndef APP_SERVICELISTVIEWS_ANYSERVICESELECTIONCONTROL_H
#define APP_SERVICELISTVIEWS_ANYSERVICESELECTIONCONTROL_H

#include "slx/core/DecoderSet.h"
#include "ui_framework_src/CountedPointerOfUIMessageTargetPtr.h"

class AnyServiceSelectionControl {
public:
    virtual ~AnyServiceSelectionControl() {}
    // Selects the service on the tuner and decoder set; its status messages go to target.
    virtual bool selectService(const CountedPointerOfUIMessageTargetPtr& target, int serviceHandle, int tuner, DecoderSet set) = 0;
    // Stops the tuner's service (and hides its video).
    virtual bool deselectService(int tuner) = 0;
    // Programme events are acquired from this tuner from now on.
    virtual bool setTunerForEventAcquisition(int tuner) = 0;
};

#endif
