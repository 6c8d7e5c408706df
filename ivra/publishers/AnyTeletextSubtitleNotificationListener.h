// AnyTeletextSubtitleNotificationListener: what a listener of
// TeletextSubtitleNotificationPublisher receives. Teletext subtitles shown (true) or hidden
// (false), with their page.
#ifndef IVRA_PUBLISHERS_ANYTELETEXTSUBTITLENOTIFICATIONLISTENER_H
#define IVRA_PUBLISHERS_ANYTELETEXTSUBTITLENOTIFICATIONLISTENER_H

class AnyTeletextSubtitleNotificationListener {
public:
    virtual ~AnyTeletextSubtitleNotificationListener() {}
    virtual void teletextSubtitleNotification(bool shown, unsigned int page) = 0;
};

#endif
