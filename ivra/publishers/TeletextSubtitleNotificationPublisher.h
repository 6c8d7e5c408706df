// TeletextSubtitleNotificationPublisher: teletext subtitles shown (true) or hidden (false), with
// their page.
#ifndef IVRA_PUBLISHERS_TELETEXTSUBTITLENOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_TELETEXTSUBTITLENOTIFICATIONPUBLISHER_H

#include "ivra/publishers/AnyTeletextSubtitleNotificationPublisher.h"
#include "ivra/publishers/AnyTeletextSubtitleNotificationListener.h"
#include "ivra/publishers/PublisherOf.h"

class TeletextSubtitleNotificationPublisher : public PublisherOf<AnyTeletextSubtitleNotificationPublisher, AnyTeletextSubtitleNotificationListener> {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void teletextSubtitleNotification(bool shown, unsigned int page);
};

#endif
