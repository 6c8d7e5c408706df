// AnyTeletextNotifier: who hears that teletext decoding started on a page (page = magazine * 256
// + page) or stopped (false, 0). The control task's teletext notification publisher is the usual
// one; none is needed.
#ifndef SLX_AV_ANYTELETEXTNOTIFIER_H
#define SLX_AV_ANYTELETEXTNOTIFIER_H

class AnyTeletextNotifier {
public:
    virtual void teletextNotification(bool started, unsigned page) = 0;
    virtual ~AnyTeletextNotifier() {}
};

#endif
