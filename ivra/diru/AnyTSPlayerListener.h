// AnyTSPlayerListener: what the memory transport-stream player calls on its client, on the
// player's own thread ("Playing thread"): a request for data (answered later through
// AnyZazTSPlayerIF::requestComplete) and the player's events (ZAZ_TSPlayerEvent codes).
#ifndef IVRA_DIRU_ANYTSPLAYERLISTENER_H
#define IVRA_DIRU_ANYTSPLAYERLISTENER_H

class AnyTSPlayerListener {
public:
    // True when the request was taken on; a request answered false is handed back to the player
    // empty, so that it asks again.
    virtual bool tsPlayerRequest(void* request, unsigned char* buffer, unsigned size) = 0;
    virtual void tsPlayerStatus(int event) = 0;
    virtual ~AnyTSPlayerListener() {}
};

#endif
