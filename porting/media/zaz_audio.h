// The audio module of the media porting layer: the chip's three audio decoders (0 main, 1
// compressed pass-through, 2 audio description) and the audio outputs (the DAC feeding SCART,
// SPDIF, HDMI). It starts and stops decoding of an audio PID of a stream type on an input, routes
// PCM or compressed audio to each output, mixes an audio description stream into the main audio,
// applies volume, mute, the SPDIF delay and the dual-mono channel mode, reports that decoding has
// become playable through a call-back, and plays MPEG audio clips held in memory.
#ifndef PORTING_MEDIA_ZAZ_AUDIO_H
#define PORTING_MEDIA_ZAZ_AUDIO_H

#include "porting/media/zaz_device_source.h"
#include "porting/media/zaz_pid_channel.h"

#include <cstdint>

class AudioOutput;
struct ZAZ_AudioRecord;
typedef ZAZ_AudioRecord* ZAZ_AudioHandle;

typedef uint32_t ZAZ_AudioStreamType;
enum {
    ZAZ_AUDIO_MPEG = 0,
    ZAZ_AUDIO_AC3 = 1,
    ZAZ_AUDIO_EAC3 = 2,
    ZAZ_AUDIO_AAC = 3,          // AAC in LOAS
    ZAZ_AUDIO_HE_AAC = 4,       // HE-AAC in LOAS
    ZAZ_AUDIO_HE_AAC_ADTS = 5,
    ZAZ_AUDIO_DEFAULT = 6,      // not supported
    ZAZ_AUDIO_AAC_ADTS = 7
};

// Status of the start call-back: 0 playable (decoding has started), 1 error (no PID channel).
typedef uint32_t ZAZ_AudioStatus;
enum { ZAZ_AUDIO_PLAYABLE = 0, ZAZ_AUDIO_ERROR = 1 };

// Record states.
enum { ZAZ_AUDIO_STATE_INITIALISED = 1, ZAZ_AUDIO_STATE_OPENED = 2, ZAZ_AUDIO_STATE_DECODING = 3, ZAZ_AUDIO_STATE_STOPPED = 4 };

// (user data, status, two words of the chip's notification). Runs on the chip's notifier thread,
// or on the caller's thread for status 1; must not block.
typedef void (*ZAZ_AudioStartCallback)(void* userData, ZAZ_AudioStatus status, uint32_t word1, uint32_t word2);
// A clip has played its repeats.
typedef void (*ZAZ_AudioClipCallback)(void* userData);

struct ZAZ_AudioOpenParams {
    unsigned index;        // 0 main audio, 1 audio description
    uint32_t channelMode;  // 0 to 3
};

int ZAZ_AudioInit(const unsigned* index);
ZAZ_AudioHandle ZAZ_AudioOpen(const ZAZ_AudioOpenParams* params);
void ZAZ_AudioClose(ZAZ_AudioHandle audio);
unsigned ZAZ_AudioSelectSource(ZAZ_AudioHandle audio, ZAZ_DeviceSource source);
int ZAZ_AudioStart(ZAZ_AudioHandle audio, uint32_t pid, void* userData, ZAZ_AudioStartCallback callback,
                   ZAZ_AudioStreamType streamType);
int ZAZ_AudioStop(ZAZ_AudioHandle audio);
int ZAZ_AudioVolume(ZAZ_AudioHandle audio, int volume);
int ZAZ_SetAudioChannelMode(ZAZ_AudioHandle audio, uint32_t mode);
int ZAZ_GetAudioChannelInfo(ZAZ_AudioHandle audio, uint32_t* info);
int ZAZ_AudioDelay(ZAZ_AudioHandle audio, unsigned delayMs);
int ZAZ_AudioFileLoad(ZAZ_AudioHandle audio, const uint8_t* data, unsigned length);
int ZAZ_AudioPlaySample(ZAZ_AudioHandle audio, unsigned repeatCount, void* userData, ZAZ_AudioClipCallback callback);
int ZAZ_AudioPause(ZAZ_AudioHandle audio, int resume);
int ZAZ_AudioSetDigitalOut(uint32_t choice);
ZAZ_PidChannelRecord* ZAZ_Audio_GetPidChannel();
bool ZAZ_IsAudioStreamTypeSupported(ZAZ_AudioStreamType streamType);
int ZAZ_AudioPlayBeep(ZAZ_AudioHandle audio);
uint32_t ZAZ_GetAudioStreamType(ZAZ_AudioHandle audio);
void ZAZ_SetAudioStreamHeAACL2Status(uint32_t status);
void ZAZ_AudioVolumeCorrection(int correction);
void ZAZ_TraceInit_zaz_audio();

// For the rest of the porting layer.
bool zaz_AudioIsActive();
int zaz_AudioStop();
// Routes the outputs for a chip codec and digital output choice.
void zaz_AudioOutputConnect(unsigned codec, uint32_t digitalOutput);
bool zaz_description_decoder_start();
bool zaz_description_decoder_stop();
int zaz_AudioRestart();
bool zaz_AudioDecoderRestart(bool withStc);
uint32_t zaz_AudioGetDigitalOut();
// The flag last given to ZAZ_SetAudioStreamHeAACL2Status.
uint32_t zaz_AudioGetHeAACL2Status();
void zaz_audio_mute_decoder(bool mute);
bool zaz_AudioSetDelay(AudioOutput* output, unsigned delayMs);
// Volume 0 to 100 as a linear chip volume (8388608 unity).
int32_t zaz_AudioCalculateVolume(int volume);
bool zaz_AudioSyncChannel();
const char* AudioStreamTypeString(ZAZ_AudioStreamType streamType);
ZAZ_AudioHandle getAudioHandleForTestMenu();

#endif
