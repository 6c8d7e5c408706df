// The section filter rows over FilterInstance.
#include "ivra/diru/AnyDiruSetTop.h"
#include "ivra/diru/DiruApplications.h"
#include "ivra/diru/FilterInstance.h"
#include "slx/servicelist/AnySetTop.h"
#include "utilities/QuoltTracer.h"

static QuoltTracer s_tracer("slx/diru_section_acquisition", false);

// A negative tuner is refused before the cast to unsigned, which would turn it into a huge bank
// number. Without a supervisor the bank is not fetched: null goes on for both and
// FilterInstance::request answers null. A filter obtained here is ended through DIRU_CancelFilter,
// which deletes it.
FilterInstance* DIRU_RequestFilter(int tuner, const DIRU_FilterDescription& description) {
    AnyDiruSetTop* setTop = DIRU_SetTop();
    if (setTop == nullptr || !setTop->hasControlTask() || tuner < 0) return nullptr;
    AnyServiceSupervisor* supervisor = setTop->serviceSupervisor(tuner);
    return FilterInstance::request(supervisor, supervisor != nullptr ? setTop->setTop().filterBank(static_cast<unsigned>(tuner)) : nullptr,
                                   description);
}

bool DIRU_CancelFilter(FilterInstance* filter) { return FilterInstance::cancel(filter); }
