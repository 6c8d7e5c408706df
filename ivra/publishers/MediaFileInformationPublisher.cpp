#include "ivra/publishers/MediaFileInformationPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/MediaFileInformationPublisher", false);

}  // namespace

void MediaFileInformationPublisher::mediaFileReadProgress() { notify(&AnyMediaFileInformationObserver::mediaFileReadProgress); }

void MediaFileInformationPublisher::mediaFileReadCompleted() { notify(&AnyMediaFileInformationObserver::mediaFileReadCompleted); }

void MediaFileInformationPublisher::mediaFileReadStopCompleted() {
    notify(&AnyMediaFileInformationObserver::mediaFileReadStopCompleted);
}
