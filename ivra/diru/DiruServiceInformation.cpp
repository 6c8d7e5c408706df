// The MHEG service observer's notification, the service-changed publisher, the PMT pass-through,
// the service index rows and tuning.
#include "ivra/diru/DiruServiceInformation.h"

#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruPmtClient.h"
#include "ivra/publishers/AnyServiceChangedMessagePublisher.h"
#include "slx/acquisition/AnyTuner.h"
#include "slx/selection/DIRU_MHEGServiceObserver.h"
#include "slx/selection/MhegHostCalls.h"
#include "slx/selection/ServiceSelectionParameters.h"
#include "slx/servicelist/AnySetTop.h"
#include "slx/servicelist/ServiceList.h"
#include "utilities/QuoltTracer.h"

#include <atomic>

static QuoltTracer s_tracer("diru_service_information", false);

namespace {

// Starts true and is set to false by DIRU_TerminateNotify; nothing here sets it back.
std::atomic<bool> s_notificationsAllowed{true};
std::atomic<AnyServiceChangedMessagePublisher*> s_serviceChangedPublisher{nullptr};

}  // namespace

void DIRU_NotifyMHEGServiceAvailable(int available) {
    if (!s_notificationsAllowed.load()) return;
    if (DIRU_MHEGServiceObserver* observer = RegisteredMHEGServiceObserver()) observer->mhegAvailable(available != 0);
}

void DIRU_TerminateNotify() { s_notificationsAllowed.store(false); }

// The slot is taken in one atomic step and only when it is null, so of two control tasks
// registering at once just one gets true. The other's call leaves the slot as it was.
bool registerServiceChangedMessagePublisher(AnyServiceChangedMessagePublisher* publisher) {
    AnyServiceChangedMessagePublisher* none = nullptr;
    return s_serviceChangedPublisher.compare_exchange_strong(none, publisher);
}

void deregisterServiceChangedMessagePublisher(AnyServiceChangedMessagePublisher* publisher) {
    // On a mismatch the exchange writes the slot's publisher into the parameter, which is this
    // function's own copy, so the caller sees nothing of it.
    s_serviceChangedPublisher.compare_exchange_strong(publisher, nullptr);
}

bool DIRU_GetPMTforService(int tuner, int programNumber) {
    // The sign is tested before the cast: a -1 would otherwise ask for programme 4294967295.
    return programNumber >= 0 && DiruPmtClient::getPMTforService(tuner, static_cast<unsigned>(programNumber));
}

bool DIRU_RegisterForAllPMTs(int tuner, DIRU_PmtCallback callback, void* userData) {
    return DiruPmtClient::registerPMTObserver(tuner, callback, userData);
}

bool DIRU_DeregisterForAllPMTs(int tuner, DIRU_PmtCallback callback) { return DiruPmtClient::deregisterPMTObserver(tuner, callback); }

bool DIRU_SIGetDefaultServiceIndex(int* index) {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    if (index == nullptr || setTop == nullptr || !setTop->hasControlTask()) return false;
    *index = setTop->currentService();
    return true;
}

bool DIRU_SIGetLCNServiceIndex(int lcn, int* index) {
    if (index == nullptr) return false;
    *index = -1;
    AnyDiruSetTop* setTop = DIRU_SetTop();
    if (setTop == nullptr) return false;
    ServiceList* list = setTop->setTop().serviceList();
    AnyTuner* tuner = setTop->setTop().tuner(0);
    // The look-up writes to a local, so *index keeps its -1 unless the whole chain succeeds.
    int handle = -1;
    if (list == nullptr || tuner == nullptr || !list->lookupByLcn(*tuner, lcn, handle, false)) return false;
    *index = handle;
    return true;
}

// The tune is offered to the control task first and published only after it was accepted, so the
// publisher does not hear of a refused one. A missing publisher does not change the result. The
// tuner reported is read after selectService has returned.
bool DIRU_SITuneToService(int serviceIndex, const DIRU_ServiceSelectionParameters* parameters) {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    if (setTop == nullptr || parameters == nullptr) return false;
    if (!setTop->hasControlTask() || !setTop->isMhegEnabled()) return false;
    if (!setTop->selectService(ServiceSelectionParameters(serviceIndex, *parameters, nullptr))) return false;
    if (parameters->tuneQuietly == 0) {
        if (AnyServiceChangedMessagePublisher* publisher = s_serviceChangedPublisher.load())
            publisher->serviceChanged(setTop->selectedTuner(), serviceIndex, parameters->tuneNonDestructively != 0);
    }
    return true;
}
