// AnyZazTSPlayerIF: the memory transport-stream player of the media porting layer as the
// transport-stream player controller holds it (one player, held between open and close).
#ifndef IVRA_DIRU_ANYZAZTSPLAYERIF_H
#define IVRA_DIRU_ANYZAZTSPLAYERIF_H

#include <cstdint>

class AnyTSPlayerListener;

class AnyZazTSPlayerIF {
public:
    // Creates the player once; true when it exists.
    virtual bool initialise() = 0;
    // Takes the player; false when this adapter already holds it or it is in use.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Starts playing; the listener hears the player's requests and events until stop.
    virtual bool start(AnyTSPlayerListener& listener) = 0;
    virtual bool requestComplete(void* request, unsigned size, bool endOfData) = 0;
    virtual bool flush() = 0;
    virtual bool stop() = 0;
    virtual bool pause(bool pause) = 0;
    virtual bool getPosition(uint64_t& position) = 0;
    virtual ~AnyZazTSPlayerIF() {}
};

#endif
