/*
 * Keeps one record per tuner, holding the navigation state and what the middleware last reported,
 * and drives service selection from those records. A display selection turns a view position into
 * a service-list index, updates the main tuner's record, has the application tuner authorise the
 * service and then request it. Status messages come back through onServiceStatus and bring the
 * record into line with what the tuner shows. Records, preferences and views use service-list
 * indexes while the control API uses handles, so the service list translates between them. A
 * removal from the list has to be passed on here, or the stored indexes name the wrong services.
 */
#include "app/servicelistviews/STBTunerManager.h"

#include "app/servicelistviews/AnyServiceSelectionControl.h"
#include "app/servicelistviews/AnyTunerManagerApp.h"
#include "app/servicelistviews/AnyTunerViewPreferences.h"
#include "app/servicelistviews/DemoServiceList.h"
#include "porting/system/zaz_keys.h"
#include "ui_framework_src/UIServiceChangedMessage.h"
#include "ui_framework_src/UIServiceStatusMessage.h"

#include <cstddef>

namespace {

// The last service status the manager applies (6: presentation failed, which still names the
// service).
const int STATUS_LAST_APPLIED = 6;

}  // namespace

// A count of zero or less still makes one record, so tuner 0 exists in every instance. Methods
// that use the primary tuner's navigator without a null check depend on this.
STBTunerManager::STBTunerManager(int numberOfTuners) : m_tuners(static_cast<std::size_t>(numberOfTuners > 0 ? numberOfTuners : 1)) {
    for (int t = 0; t < getNumberOfTuners(); ++t) m_tuners[static_cast<std::size_t>(t)].navigation.initialise(-1, -1, t);
}

// The records are made first by the delegated constructor, and the application tuner last, as it
// is given this manager. The pointers are set together with it, so a non-null m_appTuner also
// means that m_app, m_list and m_control can be used.
STBTunerManager::STBTunerManager(AnyTunerManagerApp& app, DemoServiceList& list, AnyTunerViewPreferences& preferences,
                                 AnyServiceSelectionControl& control, int numberOfTuners)
    : STBTunerManager(numberOfTuners) {
    m_app = &app;
    m_list = &list;
    m_preferences = &preferences;
    m_control = &control;
    m_appTuner.reset(new AppTuner(*this, list, preferences, &control));
}

STBTunerManager::~STBTunerManager() = default;

// Only tuner 0 starts with the current service as requested; the others start with -1, though all
// get the same previous service. Clearing notifiedService means no tuner counts as already showing
// a service, so the first display selection is really sent.
bool STBTunerManager::initialise(int currentService, int previousService) {
    for (int t = 0; t < getNumberOfTuners(); ++t) {
        TunerRecord& record = m_tuners[static_cast<std::size_t>(t)];
        record.navigation.initialise(t == 0 ? currentService : -1, previousService, t);
        record.notifiedService = -1;
    }
    return true;
}

// Null for an unknown tuner, including -1 when no second picture's tuner is set. The pointer
// refers into m_tuners, whose size stays fixed after construction; resizing the vector would leave
// callers with dangling pointers.
ServiceNavigationInfo* STBTunerManager::serviceNavigator(int tuner) {
    return validTuner(tuner) ? &m_tuners[static_cast<std::size_t>(tuner)].navigation : nullptr;
}

const ServiceNavigationInfo* STBTunerManager::serviceNavigator(int tuner) const {
    return validTuner(tuner) ? &m_tuners[static_cast<std::size_t>(tuner)].navigation : nullptr;
}

int STBTunerManager::getLastAuthorisedUIServiceOnLastSelectedPrimaryVideoTuner() const {
    return serviceNavigator(getLastSelectedPrimaryVideoTunerId())->getLastAuthorisedUIService();
}

bool STBTunerManager::isServiceSelectedOnTuner(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr && navigation->isServiceSelected();
}

// Goes by the tuners' roles, not by what their records hold. With three tuners and tuner 1 as the
// second picture's, the answer is 2; with a single tuner it is -1.
int STBTunerManager::getFirstUnusedTuner() const {
    for (int t = 0; t < getNumberOfTuners(); ++t) {
        if (t != getPrimaryVideoTunerId() && t != m_secondary) return t;
    }
    return -1;
}

int STBTunerManager::getLastRequestedService(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr ? navigation->getRequestedService() : -1;
}

void STBTunerManager::setRequestedService(int tuner, int service) {
    if (ServiceNavigationInfo* navigation = serviceNavigator(tuner)) navigation->setRequestedService(service);
}

void STBTunerManager::setPreviousService(int tuner, int service) {
    if (ServiceNavigationInfo* navigation = serviceNavigator(tuner)) navigation->setPreviousService(service);
}

int STBTunerManager::getPreviousService(int tuner) const {
    const ServiceNavigationInfo* navigation = serviceNavigator(tuner);
    return navigation != nullptr ? navigation->getPreviousService() : -1;
}

// Changes only the reported service, which display selection compares against to skip a repeat;
// the navigation record stays as it was.
void STBTunerManager::notifyServiceIndex(int tuner, int service) {
    if (validTuner(tuner)) m_tuners[static_cast<std::size_t>(tuner)].notifiedService = service;
}

int STBTunerManager::getNotifiedServiceIndex(int tuner) const {
    return validTuner(tuner) ? m_tuners[static_cast<std::size_t>(tuner)].notifiedService : -1;
}

// The preferences keep the main picture's current and previous service by index: they follow the
// shift too, so that a restart returns to the same service.
void STBTunerManager::notifyServiceRemoved(int service) {
    // A negative index must stop here: every stored index of 0 or more would count as above it and
    // be lowered by one.
    if (service < 0) return;
    for (TunerRecord& record : m_tuners) {
        record.navigation.notifyServiceRemoved(service);
        record.notifiedService = ServiceNavigationInfo::indexAfterRemoval(record.notifiedService, service);
    }
    if (m_preferences == nullptr) return;
    const ServiceNavigationInfo* primary = serviceNavigator(getPrimaryVideoTunerId());
    m_preferences->setCurrentService(primary->getRequestedService());
    m_preferences->setPreviousService(primary->getPreviousService());
}

DecoderSet STBTunerManager::getNotifiedDecoderSet(int tuner) const {
    return validTuner(tuner) ? m_tuners[static_cast<std::size_t>(tuner)].notifiedSet : DECODER_SET_NONE;
}

// With a null view the application tuner is dereferenced, so callers check m_appTuner first.
int STBTunerManager::serviceAt(int viewIndex, ServiceListView* view) {
    if (view == nullptr) view = m_appTuner->getCurrentView();
    return view != nullptr ? view->getUIServiceListIndex(viewIndex) : -1;
}

bool STBTunerManager::selectServiceForDisplay(int viewIndex, bool mainDisplay, bool noPasswordSkipping, ServiceListView* view,
                                              AuthorisationMethod* method) {
    if (!m_appTuner) return false;
    // An empty list counts as success: there is nothing to select and nothing was refused.
    if (m_list->isEmpty()) return true;
    const int service = serviceAt(viewIndex, view);
    if (service == -1) return false;
    const int tuner = mainDisplay ? getTunerForMainDisplayNavigation() : (m_secondary != -1 ? m_secondary : getFirstUnusedTuner());
    if (!validTuner(tuner)) return false;
    ServiceNavigationInfo& navigation = *serviceNavigator(tuner);
    // Both values are saved before the record takes the new service, because notifyServiceSelected
    // overwrites the requested service and may overwrite the previous one.
    const int requested = navigation.getRequestedService();
    const int previous = navigation.getPreviousService();
    if (mainDisplay) navigation.notifyServiceSelected(service);

    // Authorised against the view of all services (the position there names the same service);
    // the given view when that one does not hold it.
    ServiceListView* authorisationView = m_appTuner->getAllServicesView();
    int authorisationIndex = authorisationView != nullptr ? authorisationView->getViewIndex(service) : -1;
    if (authorisationIndex == -1) {
        // View and index change together, since viewIndex only has meaning in the view it was
        // given for.
        authorisationView = view != nullptr ? view : m_appTuner->getCurrentView();
        authorisationIndex = viewIndex;
    }
    // Skipping is allowed for this one authorisation call at most and switched off straight after,
    // before any path returns, so the permission does not carry over to a later selection.
    m_app->setPasswordSkippingAllowed(!noPasswordSkipping);
    const int authorisation = m_appTuner->preAuthoriseServiceInView(navigation, authorisationIndex, authorisationView, method);
    m_app->setPasswordSkippingAllowed(false);

    const TunerRecord& record = m_tuners[static_cast<std::size_t>(tuner)];
    bool selected = authorisation != AppTuner::REFUSED;
    // A service the tuner already reports is still authorised above but not requested again, and
    // the answer stays true.
    if (selected && record.notifiedService != service) {
        selected = m_appTuner->selectPreAuthorisedService(m_app->serviceStatusTarget(), navigation, service);
    }
    if (!selected && mainDisplay) {
        // The setters are used because notifyServiceSelected would file the refused service as the
        // previous one. Going from 3 to 7 with 1 as previous makes the record 7 and 3; a refusal
        // puts back 3 and 1.
        navigation.setRequestedService(requested);
        navigation.setPreviousService(previous);
    }
    return selected;
}

bool STBTunerManager::selectServiceWithoutDisplay(int viewIndex, ServiceListView* view) {
    if (!m_appTuner) return false;
    if (m_list->isEmpty()) return true;
    const int service = serviceAt(viewIndex, view);
    const int tuner = getFirstUnusedTuner();
    if (service == -1 || tuner == -1) return false;
    // No authorisation is done here, as nothing is shown. The record changes only once the control
    // has accepted, so a refusal needs no rollback.
    if (!m_control->selectService(m_app->serviceStatusTarget(), m_list->handle(service), tuner, DECODER_SET_NONE)) return false;
    serviceNavigator(tuner)->notifyServiceSelected(service);
    return true;
}

bool STBTunerManager::requestServiceDeselect(int tuner, CompletionAction action) {
    if (!validTuner(tuner)) return false;
    TunerRecord& record = m_tuners[static_cast<std::size_t>(tuner)];
    // Either sign of a service is enough to deselect: the record can be selected before any status
    // arrives. A refused call returns with the record unchanged and the completion action not
    // carried out.
    if (record.navigation.isServiceSelected() || record.notifiedService != -1) {
        if (m_control == nullptr || !m_control->deselectService(tuner)) return false;
        record.navigation.notifyServiceDeselected();
        // Without this reset, selecting the same service again would look like a repeat and no
        // request would be sent.
        record.notifiedService = -1;
    }
    carryOut(action);
    return true;
}

bool STBTunerManager::requestServiceDeselect(bool primary) {
    const int tuner = primary ? getPrimaryVideoTunerId() : m_secondary;
    return tuner != -1 && requestServiceDeselect(tuner, COMPLETION_NOTHING);
}

bool STBTunerManager::requestReviewBufferRecordStop(CompletionAction action) {
    carryOut(action);
    return true;
}

// Does nothing in a manager made bare. Actions without a case of their own, such as
// COMPLETION_NOTHING, push no message.
void STBTunerManager::carryOut(CompletionAction action) {
    if (m_app == nullptr) return;
    switch (action) {
        case COMPLETION_STANDBY:
            m_app->pushFrontKeyPress(ZAZ_KEY_POWER);
            break;
        case COMPLETION_FORMAT_DRIVE:
            m_app->pushFrontNavigation(FORMAT_DRIVE_NAVIGATION);
            break;
        case COMPLETION_PORTAL:
            m_app->pushFrontKeyPress(PORTAL_KEY);
            break;
        default:
            break;
    }
}

void STBTunerManager::onServiceStatus(const UIServiceStatusMessage& message) {
    const int status = message.id();
    const int tuner = message.tunerDeviceId();
    if (status < 1 || status > STATUS_LAST_APPLIED || !validTuner(tuner)) return;
    TunerRecord& record = m_tuners[static_cast<std::size_t>(tuner)];
    record.notifiedSet = message.decoderSet();
    if (status == UIServiceStatusMessage::SERVICE_STOPPED) {
        // Only the selected flag is cleared. The requested service stays in the record and the
        // preferences are not touched, so a stop does not lose which service was being watched.
        record.navigation.notifyServiceDeselected();
        record.notifiedService = -1;
        return;
    }
    const int service = m_list != nullptr ? m_list->findHandle(message.serviceHandle()) : -1;
    // A handle that is not in the list leaves the tuner's record as it was. For a service already
    // taken by selectServiceForDisplay, the repeated notification changes neither the requested
    // nor the previous service.
    if (service != -1) {
        record.navigation.notifyServiceSelected(service);
        record.notifiedService = service;
    }
    // Other decoder sets, such as that of a service selected without display, must not change the
    // stored current service or move event acquisition.
    if (message.decoderSet() != DECODER_SET_MAIN) return;
    if (m_preferences != nullptr) m_preferences->setCurrentService(service);
    if (m_control != nullptr) m_control->setTunerForEventAcquisition(tuner);
}

void STBTunerManager::handleServiceChangedMessage(const UIServiceChangedMessage& message) {
    const int service = m_list != nullptr ? m_list->findHandle(message.newServiceHandle()) : -1;
    // Only the navigation record follows here; notifiedService waits for a status message.
    if (service != -1) serviceNavigator(getLastSelectedPrimaryVideoTunerId())->notifyServiceSelected(service);
}

// Tuner 0 shows the main picture: a service last authorised there needs no new authorisation
// while another service is requested, and otherwise as far as its playing event was authorised.
// A service last authorised on the second picture's tuner is judged by the main tuner's record.
bool STBTunerManager::isServiceAlreadyAuthorised(int service) const {
    const ServiceNavigationInfo* primary = serviceNavigator(getPrimaryVideoTunerId());
    const ServiceNavigationInfo* secondary = serviceNavigator(m_secondary);
    const bool authorisedBefore = primary->getLastAuthorisedUIService() == service ||
                                  (secondary != nullptr && secondary->getLastAuthorisedUIService() == service);
    // For example, with service 5 last authorised on tuner 0, the answer is true while 8 is
    // requested there; once 5 itself is requested, it depends on the event flag.
    return authorisedBefore && (primary->getRequestedService() != service || primary->isEventPlayingAuthorised());
}
