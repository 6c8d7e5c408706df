// AnyScanReportPoster: the control task's queue as the scan's reporters see it. postReport never
// waits and always takes the message: a message that meets a full queue is kept, in order, and
// enters the queue as soon as the control task's thread has made room. A reporter that runs on
// the service finder's thread while the finder holds its observer lock may therefore post
// without ever waiting for the control task's thread, which itself takes that lock when it
// detaches an observer.
#ifndef SLX_ANYSCANREPORTPOSTER_H
#define SLX_ANYSCANREPORTPOSTER_H

class AnyMessage;

class AnyScanReportPoster {
public:
    virtual void postReport(AnyMessage* message) = 0;
    virtual ~AnyScanReportPoster() {}
};

#endif
