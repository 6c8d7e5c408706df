#include "ivra/publishers/DlnaPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/DlnaPublisher", false);

}  // namespace

void DlnaPublisher::dmrRequest(const IVRADlnaDmrRequestPtr& request) {
    notify(&AnyDlnaListener::dmrRequest, request);
}

void DlnaPublisher::dlnaDeviceDetected() { notify(&AnyDlnaListener::dlnaDeviceDetected); }

void DlnaPublisher::dlnaDeviceRemoved() { notify(&AnyDlnaListener::dlnaDeviceRemoved); }

void DlnaPublisher::dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr& browse) {
    notify(&AnyDlnaListener::dlnaBrowseComplete, browse);
}
