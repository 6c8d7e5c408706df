#include "ivra/publishers/TeletextNotificationPublisher.h"

#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("ivra/TeletextNotificationPublisher", false);

}  // namespace

void TeletextNotificationPublisher::teletextNotification(bool shown, unsigned int page) {
    notify(&AnyTeletextNotificationListener::teletextNotification, shown, page);
}

void TeletextNotificationPublisher::teletextAciNotification(TeletextAciState state) {
    notify(&AnyTeletextNotificationListener::teletextAciNotification, state);
}

void TeletextNotificationPublisher::teletextAciMenu(const VectorOfUString& entries, unsigned int selected) {
    notify(&AnyTeletextNotificationListener::teletextAciMenu, entries, selected);
}
