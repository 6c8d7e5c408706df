#include "ivra/publishers/SocketPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/socketpublisher", false);

}  // namespace

void SocketPublisher::socketMessage(unsigned int port, const UString& text) {
    notify(&AnySocketListener::socketMessage, port, text);
}
