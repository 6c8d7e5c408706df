// AnyControlTaskPoster: the control task's queue as the related content client sees it. The
// control task implements it with its postMessage: a message is posted without waiting and is
// the queue's once taken; false when the queue is full (the message is then still the caller's).
#ifndef SLX_ANYCONTROLTASKPOSTER_H
#define SLX_ANYCONTROLTASKPOSTER_H

class AnyMessage;

class AnyControlTaskPoster {
public:
    virtual bool postMessage(AnyMessage* message) = 0;
    virtual ~AnyControlTaskPoster() {}
};

#endif
