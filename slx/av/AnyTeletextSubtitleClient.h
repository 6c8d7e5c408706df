// AnyTeletextSubtitleClient: the teletext client as the subtitle interface drives a teletext
// subtitle page through it; AnyTeletextSubtitleNotifier: who hears that a teletext subtitle page
// was shown (page = magazine * 256 + page) or taken away. Both may be missing: with no teletext
// client a teletext subtitle stream is not started.
#ifndef SLX_AV_ANYTELETEXTSUBTITLECLIENT_H
#define SLX_AV_ANYTELETEXTSUBTITLECLIENT_H

#include "porting/media/zaz_device_source.h"

class EightBitOsdInterface;

class AnyTeletextSubtitleClient {
public:
    // Gives the facade the teletext palette, clears it and shows the page on it.
    virtual void showSubtitlePage(EightBitOsdInterface* facade, unsigned pid, unsigned char magazine, unsigned char page) = 0;
    virtual void cancelSubtitlePage() = 0;
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual void flush(bool all) = 0;
    virtual ~AnyTeletextSubtitleClient() {}
};

class AnyTeletextSubtitleNotifier {
public:
    virtual void teletextSubtitleNotification(bool shown, unsigned page) = 0;
    virtual ~AnyTeletextSubtitleNotifier() {}
};

#endif
