#include "ivra/publishers/TeletextSubtitleNotificationPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TeletextSubtitleNotificationPublisher", false);

}  // namespace

void TeletextSubtitleNotificationPublisher::teletextSubtitleNotification(bool shown, unsigned int page) {
    notify(&AnyTeletextSubtitleNotificationListener::teletextSubtitleNotification, shown, page);
}
