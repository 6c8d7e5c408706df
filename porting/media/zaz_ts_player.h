// The transport-stream players of the media porting layer.
//
// The memory player plays a stream its client hands over in pieces on request: it owns
// playpump 2 and a thread "Playing thread" that asks the client for data (at most 37600 bytes,
// 200 packets, at a time, into one request buffer), writes it into the playpump and reports
// events back (started, played out, starving, resumed). One user holds the player between open
// and close. The same module opens and closes the PID channels on playpump 2 for the rest of the
// porting layer (source 8), under its PID-channel lock.
//
// The file player plays a transport-stream file through the chip's playback engine on
// playpump 1, with its own table of 256 PID channels, and finds a stream file by tuning
// frequency in a list file on the first removable drive.
//
// Call-backs: the data request (request token, buffer, bytes wanted, user data) and the event
// (code, user data) run on the playing thread; the client answers a request later, on its own
// thread, with ZAZ_TSPlayerRequestComplete, which writes the answer to the playpump before it
// returns (a flush made after it drops the answer). The thread holds no lock while it waits for
// the client.
#ifndef PORTING_MEDIA_ZAZ_TS_PLAYER_H
#define PORTING_MEDIA_ZAZ_TS_PLAYER_H

#include <cstdint>

class PidChannel;
class PlaybackFile;
class RecordingPlayback;
class Playpump;
class StcChannel;
struct ts_handle;

typedef ts_handle* ZAZ_TSPlayerHandle;

// The events of the memory player.
enum ZAZ_TSPlayerEvent {
    ZAZ_TS_PLAYER_STARTED = 0,     // the first piece was written after start
    ZAZ_TS_PLAYER_PLAYED_OUT = 1,  // after end of stream, the buffers were empty at four checks in a row
    ZAZ_TS_PLAYER_STARVING = 2,    // the decoders starve: playback paused
    ZAZ_TS_PLAYER_RESUMED = 3      // resumed after starving, or starving cleared at end of stream
};

enum { ZAZ_TS_PLAYER_REQUEST_BYTES = 37600, ZAZ_TS_PLAYER_PLAYPUMP = 2, ZAZ_TS_FILE_PLAYER_PLAYPUMP = 1 };
enum { ZAZ_TS_FILE_PLAYER_PID_CHANNELS = 256, ZAZ_TS_LIST_LINE = 499 };

typedef void (*ZAZ_TSPlayerRequestCallback)(void* token, uint8_t* buffer, uint32_t size, void* userData);
typedef void (*ZAZ_TSPlayerEventCallback)(int event, void* userData);

// Creates the player once: playpump 2, parser band 0, the video decoder, audio decoder 0; true
// (false only when the simulated platform's refusal switch refuses it).
bool ZAZ_TSPlayerInit();
// The player for its first user; null while it is open.
ZAZ_TSPlayerHandle ZAZ_TSPlayerOpen();
void ZAZ_TSPlayerClose(ZAZ_TSPlayerHandle player);
bool ZAZ_TSPlayerStart(ZAZ_TSPlayerHandle player, ZAZ_TSPlayerRequestCallback request, ZAZ_TSPlayerEventCallback event,
                       void* userData);
bool ZAZ_TSPlayerStop(ZAZ_TSPlayerHandle player);
bool ZAZ_TSPlayerPause(ZAZ_TSPlayerHandle player, bool pause);
bool ZAZ_TSPlayerFlush(ZAZ_TSPlayerHandle player);
// Only while the player is open by exactly one user; false otherwise.
bool ZAZ_TSPlayerRequestComplete(ZAZ_TSPlayerHandle player, void* unused, uint32_t length, bool endOfStream);
// The position in bytes of the stream; it never goes back while it is non-zero.
bool ZAZ_TSPlayerGetPosition(ZAZ_TSPlayerHandle player, uint64_t* position);
bool is_TSPlayer_active();
// PID channels on playpump 2 (settings: not used by this chip).
PidChannel* get_pid_channel_ts_player(unsigned pid, const void* settings);
void close_pid_channel_ts_player(PidChannel* channel);
// The playpump's data-ready call-back: sets the event.
void playpump_callback(void* event, int unused);
void ZAZ_TraceInit_zaz_ts_player();

// The file player's record.
struct ZAZ_TSFilePlayerPidEntry {
    uint16_t index;
    uint16_t pid;
    PidChannel* channel;  // null when the entry is free
    bool throughPlayback;
};

struct ZAZ_TSFilePlayer {
    Playpump* playpump;
    RecordingPlayback* playback;
    PlaybackFile* file;
    StcChannel* stcChannel;
    ZAZ_TSFilePlayerPidEntry pidChannels[ZAZ_TS_FILE_PLAYER_PID_CHANNELS];
    bool playing;
    void* semaphore;
};

ZAZ_TSFilePlayer* ZAZ_TSFilePlayerInitialise();
bool ZAZ_TSFilePlayerStart(ZAZ_TSFilePlayer* player, const char* path);
bool ZAZ_TSFilePlayerClose(ZAZ_TSFilePlayer* player);
// The path of the stream file for the frequency (kHz, within 3000) in the list file on the first
// removable drive, or null: a name that would lead out of the drive gives null. The text is the
// module's and the next call overwrites it.
const char* ZAZ_TSFilePlayerGetTSFileName(void* unused, uint32_t frequency, const char* listFileName);
ZAZ_TSFilePlayerPidEntry* get_free_pid_channel();
PidChannel* get_pid_channel_plb(unsigned parserBand, unsigned pid, const void* settings);
void close_pid_channel_plb(void* unused, PidChannel* channel);

// Test hooks: the memory player stopped and closed; the file player closed and its table freed.
void zaz_ts_player_reset_for_test();
void zaz_ts_file_player_reset_for_test();

#endif
