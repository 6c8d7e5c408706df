// AnyScanListener: what a listener of the control task's scan publisher receives, on the control
// task's thread: a channel started and finished (with the services found on it), the scan
// aborted, finished or failed. keepAll asks the application's list to keep the channel whatever
// its network type.
#ifndef SLX_ANYSCANLISTENER_H
#define SLX_ANYSCANLISTENER_H

class ChannelServices;
class RFChannelDetails;

class AnyScanListener {
public:
    virtual ~AnyScanListener() {}
    virtual void scanChannelStarted(const RFChannelDetails& details) = 0;
    virtual void scanChannelFinished(const ChannelServices& services, bool keepAll) = 0;
    virtual void scanAborted() = 0;
    virtual void scanFinished() = 0;
    virtual void scanFailed() = 0;
};

#endif
