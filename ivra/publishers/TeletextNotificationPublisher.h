// TeletextNotificationPublisher: teletext started and stopped, and the ACI notices. The last
// listener operation has no publisher operation. It is also the teletext interface's notifier, so
// that the listeners registered with the control task hear teletext start and stop.
#ifndef IVRA_PUBLISHERS_TELETEXTNOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_TELETEXTNOTIFICATIONPUBLISHER_H

#include "ivra/publishers/AnyTeletextNotificationPublisher.h"
#include "ivra/publishers/AnyTeletextNotificationListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/av/AnyTeletextNotifier.h"

class TeletextNotificationPublisher : public PublisherOf<AnyTeletextNotificationPublisher, AnyTeletextNotificationListener>,
                                      public AnyTeletextNotifier {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void teletextNotification(bool shown, unsigned int page) override;
    void teletextAciNotification(TeletextAciState state);
    void teletextAciMenu(const VectorOfUString& entries, unsigned int selected);
};

#endif
