/*
 * Selecting a service takes two steps: preAuthoriseServiceInView() turns a view position into a
 * service-list index and checks the parental lock, then selectPreAuthorisedService() tunes to an
 * index. The second step does not check the lock itself, so callers must act on the first step's
 * result.
 */
#include "app/servicelistviews/AppTuner.h"

#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManager.h"
#include "app/servicelistviews/AuthorisationMethod.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "app/servicelistviews/ServiceNavigationInfo.h"

int AppTuner::preAuthoriseServiceInView(ServiceNavigationInfo& navigation, int viewIndex, ServiceListView* view, AuthorisationMethod* method) {
    if (view == nullptr) view = getCurrentView();
    const int service = view != nullptr ? view->getUIServiceListIndex(viewIndex) : -1;
    if (service == -1) return REFUSED;
    if (!m_list.isLocked(service)) {
        navigation.setLastAuthorisedUIService(service, true);
        return NO_AUTHORISATION_NEEDED;
    }
    // Asked before the method, so a service already authorised does not go through authorisation
    // again; the navigation record is left as it is.
    if (m_tuners.isServiceAlreadyAuthorised(service)) return AUTHORISED;
    if (method == nullptr || !method->authorise(service)) return REFUSED;
    navigation.setLastAuthorisedUIService(service, true);
    return AUTHORISED;
}

bool AppTuner::selectPreAuthorisedService(CountedPointerOfUIMessageTargetPtr target, ServiceNavigationInfo& navigation, int serviceIndex) {
    const int handle = m_list.handle(serviceIndex);
    if (handle == -1 || m_control == nullptr) return false;
    const int tuner = navigation.getTunerId();
    const DecoderSet set = tuner == m_tuners.getPrimaryVideoTunerId() ? DECODER_SET_MAIN : DECODER_SET_SECOND;
    if (!m_control->selectService(target, handle, tuner, set)) return false;
    // Recorded only after the middleware accepts, so a refusal leaves the previous selection in
    // the record.
    navigation.notifyServiceSelected(serviceIndex);
    return true;
}
