// AnyHandleUsageTracker: what a handle generator asks of the owner of the handles.
#ifndef SLX_ANYHANDLEUSAGETRACKER_H
#define SLX_ANYHANDLEUSAGETRACKER_H

class AnyHandleUsageTracker {
public:
    virtual ~AnyHandleUsageTracker() {}
    virtual bool isHandleInUse(int handle) const = 0;
};

#endif
