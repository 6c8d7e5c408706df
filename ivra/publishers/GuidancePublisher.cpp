#include "ivra/publishers/GuidancePublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/guidancepublisher", false);

}  // namespace

int GuidancePublisher::promptForGuidance(const UString& prompt, GuidanceHandler& handler) {
    return static_cast<int>(notify(&AnyGuidanceListener::promptForGuidance, prompt, handler));
}
