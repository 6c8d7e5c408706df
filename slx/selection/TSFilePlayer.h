// TSFilePlayer: the tuner-side face of playing a transport stream from a file in place of a
// tuner. Every tuner controller asks it, before touching its porting-layer tuner, whether a file
// stands in; in this receiver none ever does: the player is inactive, its tune and signal
// operations answer false, and tuning, lock checks and signal reading go to the tuner.
//
// It registers the console commands "replay_stream" and "loop_stream" (once per process): the
// first clears the player's replay flags, the second also toggles its loop flag; nothing reads
// them. The commands act on the newest player alive.
#ifndef SLX_TSFILEPLAYER_H
#define SLX_TSFILEPLAYER_H

#include "porting/tuners/zaz_tuner.h"
#include "utilities/ZidadSemaphore.h"

class TSFilePlayer {
public:
    enum { STREAM_NAME_SIZE = 256 };

    TSFilePlayer();
    ~TSFilePlayer();

    bool isActive() const { return false; }
    bool isStreamFromTSFile() const { return false; }
    bool tuneTo(const ZAZ_TuneToParams* tuning) { return false; }
    // Nothing written.
    bool getSignalInfo(ZAZ_SignalParams* signal, ZAZ_TuneToParams* tuning) { return false; }
    bool maintainLock() { return false; }
    bool close() { return true; }
    // True when a name is given and differs from the stream file last asked for.
    bool isNewTuneRequest(const char* name) const;

    // The flags the console commands change (tests).
    bool replayRequested() const;
    bool loopEnabled() const;

private:
    TSFilePlayer(const TSFilePlayer&) = delete;
    TSFilePlayer& operator=(const TSFilePlayer&) = delete;

    static void replayStreamCommand(void*);
    static void loopStreamCommand(void*);
    void replay(bool toggleLoop);

    mutable ZidadSemaphore m_semaphore;  // count 1: guards the flags below
    char m_streamName[STREAM_NAME_SIZE];
    // The porting layer's file player record. The porting layer's transport-stream file player
    // does not exist yet; this player never uses a record, so it holds none.
    void* m_portingPlayer;
    bool m_replayRequested;
    bool m_replayPending;
    bool m_loop;
};

#endif
