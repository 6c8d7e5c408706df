// AnyEITTimeoutHandler: a part of the EIT cache whose timer fired; called on the cache thread
// with the cache mutex held.
#ifndef SLX_ANYEITTIMEOUTHANDLER_H
#define SLX_ANYEITTIMEOUTHANDLER_H

class AnyEITTimeoutHandler {
public:
    virtual void timeout(int id) = 0;
    virtual ~AnyEITTimeoutHandler() {}
};

#endif
