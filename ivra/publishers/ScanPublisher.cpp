#include "ivra/publishers/ScanPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/ScanPublisher", false);

}  // namespace

void ScanPublisher::scanChannelStarted(const RFChannelDetails& details) {
    notify(&AnyScanListener::scanChannelStarted, details);
}

void ScanPublisher::scanChannelFinished(const ChannelServices& services, bool finished) {
    notify(&AnyScanListener::scanChannelFinished, services, finished);
}

void ScanPublisher::scanAborted() { notify(&AnyScanListener::scanAborted); }

void ScanPublisher::scanFinished() { notify(&AnyScanListener::scanFinished); }

void ScanPublisher::scanFailed() { notify(&AnyScanListener::scanFailed); }
