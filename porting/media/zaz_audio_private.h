// The audio records and the helpers the audio module's source files share (decoding, outputs and
// volume, clips). Not for use outside the audio module, except by its tests.
#ifndef PORTING_MEDIA_ZAZ_AUDIO_PRIVATE_H
#define PORTING_MEDIA_ZAZ_AUDIO_PRIVATE_H

#include "platform/chip/AudioDecoder.h"
#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_audio.h"
#include "utilities/os/zidad_os.h"

#include <atomic>

enum { ZAZ_AUDIO_MAIN = 0, ZAZ_AUDIO_DESCRIPTION = 1, ZAZ_AUDIO_NO_SOURCE = 50 };

struct ZAZ_AudioRecord {
    unsigned index;
    std::atomic<ZAZ_DeviceSource> source;  // read by the notification handlers
    ZAZ_DeviceSource lastSource;
    uint32_t lastPid;
    ZAZ_AudioStreamType lastStreamType;
    uint32_t channelMode;
    uint32_t digitalOutput;  // 0 PCM, non-zero compressed when the stream allows
    unsigned spdifDelay;
    bool firstVolume;
    std::atomic<int> state;
    std::atomic<bool> startedReported;
    std::atomic<ZAZ_AudioStartCallback> callback;  // called by the notification handlers
    std::atomic<void*> userData;
    AudioDecoder* decoders[3];
    AudioDecoder::StartSettings startSettings;
    ChipPlatform::Configuration platform;
    unsigned parserBand;
    bool adActive;
    std::atomic<int> volume;  // set and read by the volume calls, stops and restarts of several threads
    bool hdmiVolumeDone;
    // The clip.
    uint8_t* clipData;
    unsigned clipLength;
    unsigned repeatCount;  // 0 endless
    void* clipUserData;
    ZAZ_AudioClipCallback clipCallback;
    std::atomic<bool> clipThreadRun;
    std::atomic<bool> clipFinished;
    std::atomic<bool> clipPlaying;
    ZIDAD_Thread clipThread;
    ZIDAD_Semaphore bufferSemaphore;
    ZIDAD_Semaphore playSemaphore;
    ZIDAD_Semaphore semaphore;
};

// The records (0 main, 1 audio description).
ZAZ_AudioRecord* zaz_audio_record(unsigned index);
// The chip codec of a stream type.
unsigned zaz_audio_codec(ZAZ_AudioStreamType streamType);
// Starts the decoders from the main record's settings (with or without the clock); true when
// decoder 0 started, else whether decoder 1 did.
bool zaz_audio_start_decoders(bool withStc);
// Connects the audio description through the mixer; false at the first chip failure.
bool zaz_audio_connect_description();
// Takes the audio description out again and restarts the main decoders.
void zaz_audio_disconnect_description();
// Sets the decoder's volume matrix and mute for a volume (0 mutes).
void zaz_audio_set_decoder_volume(AudioDecoder* decoder, int volume);
// The volume of the main record applied to its decoder and outputs, without the running check.
bool zaz_audio_apply_volume(ZAZ_AudioRecord* audio, int volume);
// Stops a playing clip; once it returns the clip thread no longer reads the clip's bytes.
void zaz_audio_stop_clip(ZAZ_AudioRecord* audio);
// Frees a loaded clip.
void zaz_audio_forget_clip(ZAZ_AudioRecord* audio);
// The main decoder runs (its lock notification while a clip plays).
void zaz_audio_clip_decoder_runs();
// Whether any digital output carries compressed or multichannel audio (the routing's flags).
bool zaz_audio_digital_compressed();
void zaz_audio_clear_output_flags();
// main-audio-running: set by the main decoder's first notification, cleared by the main stop.
extern std::atomic<bool> g_mainAudioRunning;

// Test hooks: both records back to opened and stopped, the module-wide values cleared.
void zaz_audio_reset_for_test();

#endif
