// TeletextSubtitleNotificationPublisher: teletext subtitles shown (true) or hidden (false), with
// their page. It is also the subtitle interface's notifier, so that the listeners registered with
// the control task hear the pages the running receiver shows.
#ifndef IVRA_PUBLISHERS_TELETEXTSUBTITLENOTIFICATIONPUBLISHER_H
#define IVRA_PUBLISHERS_TELETEXTSUBTITLENOTIFICATIONPUBLISHER_H

#include "ivra/publishers/AnyTeletextSubtitleNotificationPublisher.h"
#include "ivra/publishers/AnyTeletextSubtitleNotificationListener.h"
#include "ivra/publishers/PublisherOf.h"
#include "slx/av/AnyTeletextSubtitleClient.h"

class TeletextSubtitleNotificationPublisher : public PublisherOf<AnyTeletextSubtitleNotificationPublisher, AnyTeletextSubtitleNotificationListener>,
                                              public AnyTeletextSubtitleNotifier {
public:
    // Each calls the listeners' operation of the same name, in registration order.
    void teletextSubtitleNotification(bool shown, unsigned int page) override;
};

#endif
