// AnySsuStreamContext: what an elementary stream of an SSU data carousel asks of its session while
// it mounts the carousel from the DSI and DII on its PID: whether a download is running, the
// status of the session's update notification table, the reading of an SSU DSI (with the
// receiver's compatibility and the UNT, which live in the software update) and the carousel's
// mounted type. Called on the engine thread with the engine's main mutex held.
#ifndef SLX_DSMCC_ANYSSUSTREAMCONTEXT_H
#define SLX_DSMCC_ANYSSUSTREAMCONTEXT_H

class AnySsuStreamContext {
public:
    virtual bool ssuDownloadInProgress() = 0;
    // The status of the session's UNT (1: the SSU location is known); 0 when there is none.
    virtual int ssuUntStatus() = 0;
    // True with the DII transaction id when the DSI body (length bytes) of a carousel of the type
    // holds a group meant for this receiver.
    virtual bool readSsuDsi(const unsigned char* body, unsigned length, int carouselType,
                            unsigned& diiTransactionId) = 0;
    // The carousel's type when mounted, else 0.
    virtual int mountedCarouselType() = 0;
    virtual ~AnySsuStreamContext() {}
};

#endif
