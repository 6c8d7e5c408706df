// TeletextKeyQueue: the bounded queue (50 keys) into which the teletext client posts the keys it
// consumes. postKey never waits: it runs on the remote-control thread, and with nobody taking
// keys out a waiting send would stop that thread for good; a key that meets a full queue is
// dropped.
#ifndef SLX_AV_TELETEXTKEYQUEUE_H
#define SLX_AV_TELETEXTKEYQUEUE_H

#include "porting/system/zaz_keys.h"

struct ZIDAD_MessageQueue;

class TeletextKeyQueue {
public:
    enum { CAPACITY = 50, KEY_MESSAGE = 0 };

    TeletextKeyQueue();
    ~TeletextKeyQueue();

    bool initialise();
    // Posts the key without waiting; true, also when the queue was full and the key dropped.
    bool postKey(ZAZ_keypressId key);
    // The oldest key, without waiting; false when none.
    bool getKey(ZAZ_keypressId* key);

private:
    TeletextKeyQueue(const TeletextKeyQueue&) = delete;
    TeletextKeyQueue& operator=(const TeletextKeyQueue&) = delete;

    ZIDAD_MessageQueue* m_queue;
};

#endif
