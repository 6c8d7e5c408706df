#include "ivra/publishers/CommandPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/CommandPublisher", false);

}  // namespace

void CommandPublisher::commandReceived(UString& command) { notify(&AnyCommandListener::commandReceived, command); }
