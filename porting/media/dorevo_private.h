// The DVR module's state shared by its source files (dorevo_*.cpp): the recording contexts, the
// module record, the messages of the module thread and the helpers the recording and playback
// halves share.
#ifndef PORTING_MEDIA_DOREVO_PRIVATE_H
#define PORTING_MEDIA_DOREVO_PRIVATE_H

#include "platform/chip/RecordingPlayback.h"
#include "platform/chip/Record.h"
#include "porting/media/dorevo.h"
#include "porting/media/dorevo_info_file.h"
#include "utilities/os/zidad_os.h"

#include <algorithm>
#include <iterator>

class ChunkedFileRecord;
class Dma;
class FifoFileRecord;
class KeySlot;
class PidChannel;
class PlaybackFile;
class Playpump;
class Recpump;
class StcChannel;

// Slots of a context's PID channels.
enum { DOREVO_CHANNEL_VIDEO = 0, DOREVO_CHANNEL_AUDIO, DOREVO_CHANNEL_PCR, DOREVO_CHANNEL_PAT, DOREVO_CHANNEL_SDT,
       DOREVO_CHANNEL_FURTHER, DOREVO_CHANNELS = 16 };
// The further PIDs a record holds: every PID channel slot after the fixed ones. A service's
// audio description, subtitles and PMT are three: with only two, the PMT (the last of them) was
// dropped and the recording could not be played back.
enum { DOREVO_FURTHER_PIDS = DOREVO_CHANNELS - DOREVO_CHANNEL_FURTHER };

// Messages of the module thread.
enum { DOREVO_MSG_RECORD_STARTED = 0, DOREVO_MSG_RECORD_STOPPED = 1, DOREVO_MSG_PLAYBACK_STARTED = 2,
       DOREVO_MSG_PLAYBACK_STOPPED = 3, DOREVO_MSG_END = 4, DOREVO_MSG_BEGINNING = 5, DOREVO_MSG_TERMINATE = 7,
       DOREVO_MSG_DELETE = 8 };

struct DOREVO_RecordingContext {
    int state;
    DOREVO_RecordingsMode mode;
    DOREVO_PlaybackCallback playbackCallback;
    void* playbackUserData;
    DOREVO_RecordCallback recordCallback;
    void* recordUserData;
    uint8_t driveNumber;
    char partition;
    char name[DOREVO_NAME_MAX + 1];
    char fileSpec[256];
    char recordPath[ZAZ_FS_PATH_SIZE];
    char playbackPath[ZAZ_FS_PATH_SIZE];
    uint32_t durationSeconds;
    uint32_t sizeKb;
    uint32_t lastRawKb;
    uint32_t wraps;
    // What a crop or a time-shift's conversion cut away before the recording's start: its bytes
    // and the time of the new first entry in the record's own time.
    uint64_t cutOffset;
    uint32_t cutMs;
    int speed;
    uint32_t timeshiftLength;  // asked length + 10, 0 for a normal recording
    int encrypt;
    unsigned slotIndex;
    ZAZ_DeviceSource source;
    unsigned parserBand;
    uint8_t analogue;
    uint8_t spdif;
    uint8_t hdmi;
    uint8_t reserved29;
    uint8_t reserved30;
    bool infoPending;
    bool repositionAtNextPlay;
    bool audioOnlyConverted;
    uint16_t videoPid;
    uint8_t videoCodec;
    uint16_t audioPid;
    uint8_t audioCodec;
    uint16_t pcrPid;
    uint16_t furtherPids[DOREVO_FURTHER_PIDS];  // 0 ends the list
    // Chip objects.
    ChunkedFileRecord* fileRecord;
    FifoFileRecord* fifoRecord;
    PidChannel* pidChannels[DOREVO_CHANNELS];
    Recpump* recpump;
    Record* record;
    Record::Status recordStatus;
    StcChannel* stcChannel;
    Playpump* playpump;
    RecordingPlayback* playback;
    PlaybackFile* filePlay;
    RecordingPlayback::Status playbackStatus;
    int trickRate;
    RecordingPlayback::Settings playbackSettings;
    KeySlot* recordKeySlot;
    KeySlot* playbackKeySlot;
    ZIDAD_Mutex mutex;  // held while the record is destroyed and while its status is read by the thread
};

struct DorevoModule {
    uint8_t driveNumber;
    char partition;
    char folder[DOREVO_FOLDER_MAX + 1];
    bool initialised;
    ZIDAD_Thread thread;
    ZIDAD_MessageQueue* queue;
    ZIDAD_Mutex speedMutex;
    Dma* dma;
    int32_t pendingStartSeconds;
    // Where a finished recording's playback was when a decoder start stopped it, in the chip's
    // time: the restart after the decoder's goes on from there (-1: none kept).
    int64_t heldPositionMs;
    bool searchExhausted;
    char macText[32];
    DOREVO_RecordingContext contexts[DOREVO_CONTEXTS];
    KeySlot* scramblerSlots[10][2];
    int dvlErrors[3];
    int enableAesDma;
    uint8_t encryptionType;
    int austrian;
};

DorevoModule& dorevo_module();

// Posts a message to the module thread (word 1 the context, word 2 a payload it owns).
void dorevo_post(unsigned number, DOREVO_RecordingContext* context, void* payload = nullptr);
// The first free context in slot order, null when none.
DOREVO_RecordingContext* dorevo_free_context();
// Clears what a finished recording or playback leaves in its context (the name, duration, size
// and chip objects stay).
void dorevo_reset_context(DOREVO_RecordingContext* context);
void dorevo_apply_params(DOREVO_RecordingContext* context, const DOREVO_RecordParams* params);
// "%d,%c:/%s/%s" with the module's drive, partition and folder, and a name.
void dorevo_file_spec(const char* name, const char* suffix, char* out, unsigned size);
// The file specification of a recording (fileSpec of 256 bytes), the platform path of its data and
// that of its navigation index (each ZAZ_FS_PATH_SIZE bytes; empty when they do not translate).
void dorevo_recording_paths(const char* name, char* fileSpec, char* dataPath, char* indexPath);
// The shared DMA engine, opened on first need.
Dma* dorevo_dma();
// Prepares the recording or playback key slot of a context (nothing unless its encrypt flag is
// 1); false on a failure.
bool dorevo_prepare_key_slot(DOREVO_RecordingContext* context, bool forRecording);
void dorevo_free_key_slot(DOREVO_RecordingContext* context, bool forRecording);
// The 16-byte key of the recordings: the pattern setting with the box's MAC address's octets in
// bytes 0, 3, 6, 9, 12 and 15. False (no key) when the box has no MAC address of its own (none
// to be read, or all zero): an encrypted recording is then neither made nor played.
bool dorevo_recording_key(uint8_t key[16]);
// Writes the information file of a context.
void dorevo_write_info(DOREVO_RecordingContext* context);
// Duration and size from the record's status.
void dorevo_update_size(DOREVO_RecordingContext* context);
// Removes the files of a recording name from the recordings folder; true when none is left.
bool dorevo_delete_files(const char* name);
// Runs a context's call-back with an event (each only when set).
void dorevo_record_event(DOREVO_RecordingContext* context, int event);
void dorevo_playback_event(DOREVO_RecordingContext* context, int event);
// The write speed in KiB per second of the speed test's 409,600 bytes written in elapsedMs; a
// write faster than the clock's millisecond counts as 1 ms.
int dorevo_write_speed(uint32_t elapsedMs);
// The module thread's periodic time-shift check (playback fallen behind the kept interval).
void dorevo_check_timeshift_behind(DOREVO_RecordingContext* context);

// Test hooks: the MAC text the key is made from ("aa:bb:cc:dd:ee:ff"), the key.
void dorevo_set_mac_text(const char* text);

#endif
