// AnyIPTunerStatusHandler: where the VOD service manager hands the status reports of an IP tuner
// (the control task's IP tuner event publisher). The handler takes ownership of the message.
#ifndef SLX_ANYIPTUNERSTATUSHANDLER_H
#define SLX_ANYIPTUNERSTATUSHANDLER_H

class IPTunerStatusMessage;

class AnyIPTunerStatusHandler {
public:
    virtual void ipTunerStatus(IPTunerStatusMessage* message) = 0;
    virtual ~AnyIPTunerStatusHandler() {}
};

#endif
