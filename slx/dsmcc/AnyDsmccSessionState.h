// AnyDsmccSessionState: what a transport stream reads of its session for the filter policy.
#ifndef SLX_DSMCC_ANYDSMCCSESSIONSTATE_H
#define SLX_DSMCC_ANYDSMCCSESSIONSTATE_H

class ServiceLevelSignal;

class AnyDsmccSessionState {
public:
    virtual bool isDownloadInProgress() const = 0;
    // The session's service level signal; null when it has none.
    virtual ServiceLevelSignal* serviceLevelSignal() = 0;
    // Whether the module cache has exceeded its limit since its last reset.
    virtual bool hasCacheExceededLimit() const = 0;
    virtual ~AnyDsmccSessionState() {}
};

#endif
