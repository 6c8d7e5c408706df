#include "ivra/publishers/ExternalVideoStatusChangedPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ExternalVideoStatusChangedPublisher", false);

}  // namespace

void ExternalVideoStatusChangedPublisher::externalVideoStatusChanged(bool active, unsigned int aspect) {
    notify(&AnyExternalVideoStatusChangedListener::externalVideoStatusChanged, active, aspect);
}
