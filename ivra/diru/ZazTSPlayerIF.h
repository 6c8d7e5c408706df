// ZazTSPlayerIF: the thin adapter from AnyZazTSPlayerIF to the porting layer's memory
// transport-stream player (ZAZ_TSPlayer...), over one player handle (null until opened). The
// player's call-backs reach the listener given to start (through the adapter, which answers for a
// request the listener could not take on).
#ifndef IVRA_DIRU_ZAZTSPLAYERIF_H
#define IVRA_DIRU_ZAZTSPLAYERIF_H

#include "ivra/diru/AnyZazTSPlayerIF.h"
#include "porting/media/zaz_ts_player.h"

class ZazTSPlayerIF : public AnyZazTSPlayerIF {
public:
    ZazTSPlayerIF() : m_handle(nullptr), m_listener(nullptr) {}
    // Closes the player when it is still held.
    ~ZazTSPlayerIF() override;

    bool initialise() override;
    bool open() override;
    void close() override;
    bool start(AnyTSPlayerListener& listener) override;
    bool requestComplete(void* request, unsigned size, bool endOfData) override;
    bool flush() override;
    bool stop() override;
    bool pause(bool pause) override;
    bool getPosition(uint64_t& position) override;

private:
    ZazTSPlayerIF(const ZazTSPlayerIF&) = delete;
    ZazTSPlayerIF& operator=(const ZazTSPlayerIF&) = delete;

    // The player's call-backs, on its thread; the adapter is the user data.
    static void requestCallback(void* request, uint8_t* buffer, uint32_t size, void* adapter);
    static void statusCallback(int event, void* adapter);

    ZAZ_TSPlayerHandle m_handle;
    // Set by start, before the player's thread runs; read only by that thread's call-backs.
    AnyTSPlayerListener* m_listener;
};

#endif
