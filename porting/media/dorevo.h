// The DVR module of the media porting layer: records the transport-stream PIDs of one service
// from a parser band into files on the recording drive, keeps a small information file per
// recording, lists, measures, deletes and exports recordings, and plays them back with pause,
// trick speeds, seeking and time-shift (dorevo_playback.h).
//
// Files of a recording "<name>" in the recordings folder (drive, partition and folder given to
// DOREVO_Init):
//   "<name>"             a folder of chunk files holding the transport stream (platform/chip's
//                        ChunkedFileRecord; a time-shift keeps only its last interval)
//   "<name>.rec.nav"     the navigation index (platform/chip/NavigationIndex.h)
//   "<name>.ifo"         the information file: 188 bytes laid out like a transport packet
//                        (dorevo_info_file.h); its presence makes the recording visible
//   "<name>_rec_id_<n>.dvlinfo"  opaque metadata blocks for the caller
//   "<name>.rec"         a single transport-stream file, read by the export functions only
// The stream is encrypted on its way to disk (AES-128 ECB with a key built from the setting
// Profile_GetRecordingKeyPattern and the receiver's MAC address) unless the product lets the
// caller record in the clear (Profile_GetFransatSupportEnabled); a clear recording is marked so
// in its information file, so that its playback does not decrypt it.
//
// Call-backs (context handle, event, user data, mode) run on the module thread "dvr msg task",
// except the record events 3, 4, 5 and the playback events 2, 3, 5 raised by the chip (on the
// chip's notifier thread) and the events raised by DOREVO_SetErrorCallback and event 7 (on the
// caller's thread). API functions run on their callers' threads; one context is driven from one
// thread at a time.
#ifndef PORTING_MEDIA_DOREVO_H
#define PORTING_MEDIA_DOREVO_H

#include "porting/media/dorevo_inodes.h"
#include "porting/media/zaz_device_source.h"
#include "porting/system/zaz_filesystem.h"

#include <cstdint>

struct DOREVO_RecordingContext;
typedef DOREVO_RecordingContext* DOREVO_RecordingHandle;

// What a context does; the fourth argument of every event call-back.
typedef uint32_t DOREVO_RecordingsMode;
enum { DOREVO_MODE_NONE = 0, DOREVO_MODE_RECORDING = 1, DOREVO_MODE_PLAYING = 2, DOREVO_MODE_RECORDING_PLAYING = 3 };

// Context states.
enum {
    DOREVO_STATE_FREE = 0,
    DOREVO_STATE_PLAYING = 1,
    DOREVO_STATE_RECORDING = 2,
    DOREVO_STATE_RECORDING_PLAYING = 3,
    DOREVO_STATE_PAUSED = 5
};

// Record events.
enum {
    DOREVO_RECORD_STARTED = 0,
    DOREVO_RECORD_STOPPED = 1,
    DOREVO_RECORD_DISK_FULL = 3,
    DOREVO_RECORD_ERROR = 4,
    DOREVO_RECORD_FAILURE = 5,
    DOREVO_RECORD_INODES_LOW = 7
};

// Playback events.
enum {
    DOREVO_PLAYBACK_STARTED = 0,
    DOREVO_PLAYBACK_STOPPED = 1,
    DOREVO_PLAYBACK_BEGINNING = 2,
    DOREVO_PLAYBACK_END = 3,
    DOREVO_PLAYBACK_ERROR = 5
};

typedef DOREVO_RecordCallback DOREVO_PlaybackCallback;

enum { DOREVO_NAME_SIZE = 90, DOREVO_NAME_MAX = 82, DOREVO_FOLDER_MAX = 82, DOREVO_CONTEXTS = 3, DOREVO_MAX_STREAMS = 16 };

struct DOREVO_RecordingDescriptor {
    uint8_t driveNumber;
    char partition;
    char name[DOREVO_NAME_SIZE];  // NUL-terminated, at most 82 characters
};

// Stream types of the record parameters.
typedef uint32_t DOREVO_StreamType;
enum {
    DOREVO_STREAM_MPEG2_VIDEO = 1,
    DOREVO_STREAM_MPEG_AUDIO = 2,
    DOREVO_STREAM_PCR = 5,
    DOREVO_STREAM_AC3 = 6,
    DOREVO_STREAM_EAC3 = 7,
    DOREVO_STREAM_OTHER = 8,
    DOREVO_STREAM_AAC = 9,
    DOREVO_STREAM_AAC_HE = 10,
    DOREVO_STREAM_H264 = 16,
    DOREVO_STREAM_AAC_LATM = 19
};

struct DOREVO_StreamEntry {
    uint32_t streamType;
    uint32_t pid;
};

struct DOREVO_RecordParams {
    uint32_t count;
    DOREVO_StreamEntry entries[DOREVO_MAX_STREAMS];
};

struct DOREVO_RecordingInfo {
    uint32_t sizeKb;
    uint32_t durationSeconds;
    DOREVO_RecordingsMode mode;
};

typedef ZAZ_FsFindHandle DOREVO_FindHandle;

// Recording and files.
bool DOREVO_Init(const char* specification);
DOREVO_RecordingHandle DOREVO_RecordStart(DOREVO_RecordingDescriptor descriptor, ZAZ_DeviceSource source,
                                          const DOREVO_RecordParams* params, DOREVO_RecordCallback callback, void* userData,
                                          uint32_t timeshiftSeconds, int encrypt);
bool DOREVO_RecordStop(DOREVO_RecordingHandle handle);
bool DOREVO_GetRecordingInfo(DOREVO_RecordingDescriptor descriptor, DOREVO_RecordingInfo* info);
// Removes the recording's own files (its name, then "." or "_"): true when none of them is left.
// False for an empty name or one that is not a plain file name.
bool DOREVO_DeleteRecording(DOREVO_RecordingDescriptor descriptor);
DOREVO_FindHandle DOREVO_FindFirstRecording(DOREVO_RecordingDescriptor* descriptor);
bool DOREVO_FindNextRecording(DOREVO_FindHandle handle, DOREVO_RecordingDescriptor* descriptor);
bool DOREVO_FindClose(DOREVO_FindHandle handle);
bool DOREVO_PerformPartitionHousekeep(uint8_t driveNumber, char partition);
ZAZ_FsHandle DOREVO_ExportStart(const DOREVO_RecordingDescriptor* descriptor);
int DOREVO_ExportGetData(ZAZ_FsHandle handle, void* buffer, uint32_t size);
void DOREVO_ExportClose(ZAZ_FsHandle handle);
bool DOREVO_ExportGetSize(const DOREVO_RecordingDescriptor* descriptor, uint32_t size[2], uint32_t* second);
bool DOREVO_WriteDvlMetaData(const DOREVO_RecordingDescriptor* descriptor, void* ignored, int number, const void* data,
                             uint32_t length);
bool DOREVO_ReadDvlMetaData(const DOREVO_RecordingDescriptor* descriptor, void* ignored, int number, void* buffer, uint32_t size);
uint16_t DOREVO_GetPidChannel(uint16_t pid);
class KeySlot;
KeySlot* DOREVO_GetKeySlotHandle(void* ignored, bool forRecording);

// Queries and switches.
bool DOREVO_Enabled();
int DOREVO_PartitionFormatType();
int DOREVO_USBSpeedTest();
int dorevo_TestUSBSpeed();
void DOREVO_SetRewindFeasible();
bool DOREVO_IsRewindFeasible();
void DOREVO_SetEnableAESDMA(int flag);
void DOREVO_SetEncryptionType(uint8_t type);
void DOREVO_SetCurrentServiceAustrian(int value);
int DOREVO_IsRecordedServiceAustrian();
int dorevo_is_pid_recording();
int dorevo_get_recording_tuner_id();
int DOREVO_GetAESKey(char* text);
int DOREVO_SwitchTimeslipToLinear(DOREVO_RecordingHandle handle);
int DOREVO_CropLinearRecording(DOREVO_RecordingDescriptor descriptor, uint32_t start, uint32_t end);
bool DOREVO_SetScramblerKeySlot(unsigned index, bool forRecording, KeySlot* slot);
int dorevo_is_record_active();
void DOREVO_SetErrorCallback(void* ignored);
int DOREVO_InformDvlErrorCallback(int kind, int value);
void ZAZ_TraceInit_zaz_dvr();

extern int32_t rewind_feasibility;
extern int32_t in_active_recording;
extern int32_t in_active_playback;

// Test hooks: the module as before its first initialisation (its thread ended, every context
// stopped and freed); the contexts for a look at their fields.
void dorevo_reset_for_test();
DOREVO_RecordingHandle dorevo_context(unsigned index);

#endif
