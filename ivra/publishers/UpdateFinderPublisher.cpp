#include "ivra/publishers/UpdateFinderPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/UpdateFinderPublisher", false);

}  // namespace

void UpdateFinderPublisher::updateFinding(int percent) { notify(&AnyUpdateFinderListener::updateFinding, percent); }

void UpdateFinderPublisher::updateLoading(int percent) { notify(&AnyUpdateFinderListener::updateLoading, percent); }

void UpdateFinderPublisher::updateComplete() { notify(&AnyUpdateFinderListener::updateComplete); }

void UpdateFinderPublisher::updateAuthenticationError() {
    notify(&AnyUpdateFinderListener::updateAuthenticationError);
}

void UpdateFinderPublisher::updateWriteError() { notify(&AnyUpdateFinderListener::updateWriteError); }

void UpdateFinderPublisher::webUpdateFinding(int percent) {
    notify(&AnyUpdateFinderListener::webUpdateFinding, percent);
}

void UpdateFinderPublisher::webUpdateLoading(int percent) {
    notify(&AnyUpdateFinderListener::webUpdateLoading, percent);
}

void UpdateFinderPublisher::webUpdateComplete() { notify(&AnyUpdateFinderListener::webUpdateComplete); }

void UpdateFinderPublisher::webUpdateAuthenticationError() {
    notify(&AnyUpdateFinderListener::webUpdateAuthenticationError);
}

void UpdateFinderPublisher::webUpdateWriteError() { notify(&AnyUpdateFinderListener::webUpdateWriteError); }
