// Starting the decoders, routing them to the DAC, SPDIF and HDMI outputs, the audio description
// mix, the sync channel's audio inputs, and volume.
#include "porting/media/zaz_audio_private.h"

#include "platform/chip/SyncChannel.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_hdmi.h"
#include "porting/media/zaz_output_volume.h"
#include "porting/media/zaz_pid_channel.h"
#include "porting/media/zaz_scart.h"
#include "porting/media/zaz_stc.h"

namespace {

// Set by the routing: what the digital outputs carry.
std::atomic<bool> g_hdmiCompressedOrMultichannel(false);
// Both flags are raised in zaz_AudioOutputConnect and lowered only by
// zaz_audio_clear_output_flags; a later routing to PCM does not lower them by itself.
std::atomic<bool> g_spdifCompressed(false);

bool isDts(unsigned codec) { return codec == AUDIO_CODEC_DTS || codec == AUDIO_CODEC_DTS_HD; }

bool hdmiConnected(HdmiOutput* hdmi) {
    HdmiOutput::Status status;
    return hdmi != nullptr && hdmi->getStatus(&status) == 0 && status.connected;
}

}  // namespace

bool zaz_audio_digital_compressed() { return g_hdmiCompressedOrMultichannel || g_spdifCompressed; }

void zaz_audio_clear_output_flags() {
    g_hdmiCompressedOrMultichannel = false;
    g_spdifCompressed = false;
}

// Volumes outside the range are clamped and the rest scaled linearly, with the fraction dropped:
// 50 gives 4194304, and 33 gives 2768240 from 2768240.64.
int32_t zaz_AudioCalculateVolume(int volume) {
    if (volume > 100) return AudioDecoder::UNITY_VOLUME;
    if (volume < 0) return 0;
    return static_cast<int32_t>(int64_t(volume) * AudioDecoder::UNITY_VOLUME / 100);
}

// Restarts the decoders from the stored start settings. Without a main PID channel no decoder is
// stopped or started and the result is true once decoder 0 exists. Otherwise true means that
// decoder 0 or decoder 1 started; a description decoder that fails to start does not change the
// result.
bool zaz_audio_start_decoders(bool withStc) {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    ZAZ_AudioRecord* description = zaz_audio_record(ZAZ_AUDIO_DESCRIPTION);
    AudioDecoder* d0 = main->decoders[0];
    AudioDecoder* d1 = main->decoders[1];
    AudioDecoder* d2 = main->decoders[2];
    if (d0 == nullptr) return false;
    if (main->startSettings.pidChannel != nullptr) {
        for (AudioDecoder* decoder : main->decoders) {
            if (decoder->isStarted()) decoder->stop();
        }
    }
    zaz_AudioSetDelay(main->platform.spdifOutput, main->spdifDelay);
    if (main->startSettings.pidChannel == nullptr) return true;
    AudioDecoder::StartSettings settings = main->startSettings;
    settings.stcChannel = withStc ? zaz_StcGetChannel() : nullptr;
    unsigned codec = settings.codec;
    bool started0 = false;
    // DTS is not decoded to PCM: decoder 0 stays stopped, and the result then rests on decoder 1
    // alone.
    if (!isDts(codec)) started0 = d0->start(settings) == 0;
    bool started1 = false;
    HdmiOutput::Status sink = HdmiOutput::Status();
    bool sinkKnown = main->platform.hdmiOutput != nullptr && main->platform.hdmiOutput->getStatus(&sink) == 0;
    // Decoder 1 runs for the codecs whose compressed stream the routing takes from it. E-AC-3
    // needs it only for a connected sink that accepts E-AC-3; a sink limited to AC-3 is fed from
    // decoder 0 instead.
    if (codec == AUDIO_CODEC_AC3 || isDts(codec) || (codec == AUDIO_CODEC_EAC3 && sinkKnown && sink.connected && sink.acceptsEac3)) {
        started1 = d1->start(settings) == 0;
    }
    if (description->adActive && description->startSettings.pidChannel != nullptr) {
        AudioDecoder::StartSettings ad = description->startSettings;
        ad.stcChannel = withStc ? zaz_StcGetChannel() : nullptr;
        d2->start(ad);
    }
    return started0 ? true : started1;
}

// Connects only; starting the decoders is left to zaz_audio_start_decoders. Each output present is
// emptied before it gets an input, so the routing can be changed by calling this again. A
// digitalOutput of 0 asks for PCM, other values for compressed audio.
void zaz_AudioOutputConnect(unsigned codec, uint32_t digitalOutput) {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    AudioDecoder* d0 = main->decoders[0];
    AudioDecoder* d1 = main->decoders[1];
    if (d0 == nullptr) return;
    AudioOutput* dac = main->platform.audioDac;
    AudioOutput* spdif = main->platform.spdifOutput;
    HdmiOutput* hdmi = main->platform.hdmiOutput;
    bool compressed = digitalOutput != 0;
    if (dac != nullptr) dac->removeAllInputs();
    if (spdif != nullptr) {
        spdif->removeAllInputs();
        if (codec == AUDIO_CODEC_AC3 && compressed) {
            spdif->addInput(d1->connector(AudioConnector::COMPRESSED));
            g_spdifCompressed = true;
        } else if (codec == AUDIO_CODEC_EAC3 && compressed) {
            spdif->addInput(d0->connector(AudioConnector::COMPRESSED));  // AC-3 made from the E-AC-3
            g_spdifCompressed = true;
        } else if (isDts(codec)) {
            // DTS goes to SPDIF compressed whatever the choice, since decoder 0 is not started for
            // it and has no PCM to give.
            spdif->addInput(d1->connector(AudioConnector::COMPRESSED));
            g_spdifCompressed = true;
        } else {
            spdif->addInput(d0->connector(AudioConnector::STEREO));
        }
    }
    if (dac != nullptr) dac->addInput(d0->connector(AudioConnector::STEREO));
    if (hdmi == nullptr) return;
    AudioOutput& hdmiAudio = hdmi->audio();
    hdmiAudio.removeAllInputs();
    HdmiOutput::Status sink;
    if (hdmi->getStatus(&sink) != 0) return;  // the sink cannot be read: HDMI stays without input
    if (!compressed) {
        hdmiAudio.addInput(d0->connector(AudioConnector::STEREO));
        return;
    }
    if (codec == AUDIO_CODEC_AC3 || codec == AUDIO_CODEC_EAC3) {
        // A sink that takes neither format gets decoded sound. With maxPcmChannels at 6 it is
        // given multichannel PCM and the flag is raised; with 2 it is given stereo and the flag
        // stays as it was.
        if (!sink.acceptsAc3 && !sink.acceptsEac3) {
            if (sink.maxPcmChannels >= 3) {
                hdmiAudio.addInput(d0->connector(AudioConnector::MULTICHANNEL));
                g_hdmiCompressedOrMultichannel = true;
            } else {
                hdmiAudio.addInput(d0->connector(AudioConnector::STEREO));
            }
        } else if (codec == AUDIO_CODEC_AC3) {
            hdmiAudio.addInput(d1->connector(AudioConnector::COMPRESSED));
            g_hdmiCompressedOrMultichannel = true;
        } else if (sink.acceptsEac3) {
            // The same acceptsEac3 test decides in zaz_audio_start_decoders whether decoder 1 runs
            // for E-AC-3. Change the two together, or HDMI would be connected to a decoder that is
            // not running.
            hdmiAudio.addInput(d1->connector(AudioConnector::COMPRESSED));
            g_hdmiCompressedOrMultichannel = true;
        } else {
            // Reached when the sink takes AC-3 but not E-AC-3, so it gets the AC-3 that decoder 0
            // makes.
            hdmiAudio.addInput(d0->connector(AudioConnector::COMPRESSED));
            g_hdmiCompressedOrMultichannel = true;
        }
    } else if (codec == AUDIO_CODEC_DTS) {
        hdmiAudio.addInput(d1->connector(AudioConnector::COMPRESSED));
    } else {
        hdmiAudio.addInput(d0->connector(AudioConnector::STEREO));
    }
}

bool zaz_AudioSyncChannel() {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    ZAZ_AudioRecord* description = zaz_audio_record(ZAZ_AUDIO_DESCRIPTION);
    SyncChannel* sync = zaz_StcGetSyncChannelHandle();
    if (sync == nullptr || main->decoders[0] == nullptr) return true;
    SyncChannel::Settings settings;
    sync->getSettings(&settings);
    bool ad = description->adActive;
    // The first input follows what the outputs play: the mixer while a description is mixed in,
    // otherwise decoder 0 directly.
    settings.audioInput[0] = ad ? get_audio_mixer_handle(0)->connector() : main->decoders[0]->connector(AudioConnector::STEREO);
    unsigned codec = main->startSettings.codec;
    // Decoder 1 counts as an input only while it runs, so the decoders have to be started before
    // this call for it to be included.
    if (codec == AUDIO_CODEC_AC3 && main->digitalOutput != 0 && main->decoders[1]->isStarted()) {
        settings.audioInput[1] = main->decoders[1]->connector(AudioConnector::COMPRESSED);
    } else if (codec != AUDIO_CODEC_EAC3) {
        settings.audioInput[1] = AudioConnector::none();
    }
    return sync->setSettings(settings) == 0;
}

// Leaves both decoders stopped and adActive untouched, so setting the flag and starting them is up
// to the caller. A false return ends the sequence at the failed step, with the earlier steps still
// in effect.
bool zaz_audio_connect_description() {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    AudioDecoder* d0 = main->decoders[0];
    AudioDecoder* d2 = main->decoders[2];
    AudioMixer* mixer = get_audio_mixer_handle(0);
    AudioOutput* dac = main->platform.audioDac;
    AudioOutput* spdif = main->platform.spdifOutput;
    HdmiOutput* hdmi = main->platform.hdmiOutput;
    d0->stop();
    d0->flush();
    d2->stop();
    d2->flush();
    if (spdif != nullptr) spdif->removeAllInputs();
    if (hdmi != nullptr) hdmi->audio().removeAllInputs();
    if (dac != nullptr) dac->removeAllInputs();
    if (mixer->addInput(d0->connector(AudioConnector::STEREO)) != 0) return false;
    if (spdif != nullptr && spdif->addInput(mixer->connector()) != 0) return false;
    if (hdmiConnected(hdmi) && hdmi->audio().addInput(mixer->connector()) != 0) return false;
    if (dac != nullptr && dac->addInput(mixer->connector()) != 0) return false;
    AudioDecoder::Settings settings;
    d0->getSettings(&settings);
    settings.descriptionDecoder = d2;
    if (d0->setSettings(settings) != 0) return false;
    if (mixer->addInput(d2->connector(AudioConnector::STEREO)) != 0) return false;
    AudioMixer::Settings mixerSettings;
    mixer->getSettings(&mixerSettings);
    mixerSettings.master = d0->connector(AudioConnector::STEREO);
    return mixer->setSettings(mixerSettings) == 0;
}

void zaz_audio_disconnect_description() {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    ZAZ_AudioRecord* description = zaz_audio_record(ZAZ_AUDIO_DESCRIPTION);
    AudioDecoder* d0 = main->decoders[0];
    AudioDecoder* d2 = main->decoders[2];
    d0->stop();
    d2->stop();
    get_audio_mixer_handle(0)->removeAllInputs();
    AudioDecoder::Settings settings;
    d0->getSettings(&settings);
    settings.descriptionDecoder = nullptr;
    d0->setSettings(settings);
    // Must be false before zaz_audio_start_decoders runs below, which would otherwise start
    // decoder 2 again on the PID channel that is about to be closed.
    description->adActive = false;
    zaz_AudioOutputConnect(main->startSettings.codec, main->digitalOutput);
    zaz_audio_start_decoders(true);
    // Decoder 2 no longer uses the channel at this point. The source and the channel are needed
    // for the close, so they are reset only afterwards.
    zaz_close_pid_channel(description->lastSource, description->startSettings.pidChannel);
    description->startSettings.pidChannel = nullptr;
    description->lastSource = ZAZ_AUDIO_NO_SOURCE;
    description->lastPid = ZAZ_NO_PID;
    description->state = ZAZ_AUDIO_STATE_STOPPED;
}

bool zaz_description_decoder_start() {
    ZAZ_AudioRecord* description = zaz_audio_record(ZAZ_AUDIO_DESCRIPTION);
    AudioDecoder* d2 = description->decoders[2];
    // True also when there is nothing to start; only a failed start gives false.
    if (!description->adActive || d2 == nullptr || d2->isStarted()) return true;
    AudioDecoder::StartSettings settings = description->startSettings;
    settings.stcChannel = zaz_StcGetChannel();
    return d2->start(settings) == 0;
}

bool zaz_description_decoder_stop() {
    ZAZ_AudioRecord* description = zaz_audio_record(ZAZ_AUDIO_DESCRIPTION);
    AudioDecoder* d2 = description->decoders[2];
    if (!description->adActive || d2 == nullptr || !d2->isStarted()) return true;
    d2->flush();
    d2->stop();
    return true;
}

void zaz_audio_set_decoder_volume(AudioDecoder* decoder, int volume) {
    if (decoder == nullptr) return;
    AudioDecoder::Settings settings;
    decoder->getSettings(&settings);
    int32_t level = zaz_AudioCalculateVolume(volume);
    settings.volumeMatrix[0][1] = 0;
    settings.volumeMatrix[1][0] = 0;
    if (volume == 0) {
        settings.muted = true;
        settings.volumeMatrix[0][0] = 0;
        settings.volumeMatrix[1][1] = 0;
    } else {
        settings.muted = false;
        // Dual-mono mode 1 keeps only entry [0][0] and mode 2 only [1][1]: volume 50 in mode 1
        // gives 4194304 and 0. Other modes give both entries the same level.
        settings.volumeMatrix[0][0] = settings.dualMonoMode == 2 ? 0 : level;
        settings.volumeMatrix[1][1] = settings.dualMonoMode == 1 ? 0 : level;
    }
    decoder->setSettings(settings);
}

bool zaz_audio_apply_volume(ZAZ_AudioRecord* audio, int volume) {
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    if (audio->index == ZAZ_AUDIO_DESCRIPTION) {
        AudioDecoder* d2 = audio->decoders[2];
        AudioDecoder::Settings settings;
        d2->getSettings(&settings);
        // The description is silent while the main volume is 0, whatever volume is asked for. The
        // asked value is still stored in the record, not the level used.
        int32_t level = main->volume != 0 ? zaz_AudioCalculateVolume(volume) : 0;
        settings.volumeMatrix[0][0] = level;
        settings.volumeMatrix[1][1] = level;
        audio->volume = volume;
        return d2->setSettings(settings) == 0;
    }
    // With PCM on the digital outputs, muting the decoder is enough and the outputs keep their own
    // volume. A compressed stream is not scaled by the decoder's volume, so in that case a volume
    // of 0 goes on to the outputs as well.
    if (volume == 0 && !zaz_audio_digital_compressed()) {
        zaz_audio_mute_decoder(true);
        audio->volume = 0;
        return true;
    }
    zaz_audio_set_decoder_volume(audio->decoders[0], volume);
    audio->volume = volume;
    unsigned codec = audio->startSettings.codec;
    bool reduce = codec == AUDIO_CODEC_AC3 || codec == AUDIO_CODEC_EAC3;
    zaz_output_apply_volume(audio->platform.spdifOutput, volume, reduce ? 1 : 0);
    bool dacDone = zaz_scartSetVolume(audio->platform.audioDac, volume, reduce ? 1 : 0);
    bool hdmiDone = true;
    HdmiOutput* hdmi = audio->platform.hdmiOutput;
    if (hdmi != nullptr || !audio->hdmiVolumeDone) {
        // The wait happens once, at the first volume set while HDMI carries compressed or
        // multichannel audio. ZAZ_AudioVolume holds the record's semaphore meanwhile, so another
        // volume call on the same record waits too.
        if (g_hdmiCompressedOrMultichannel && audio->firstVolume) {
            ZIDAD_Sleep(200);
            audio->firstVolume = false;
        }
        hdmiDone = hdmi != nullptr && zaz_hdmiSetVolume(&hdmi->audio(), volume, reduce ? 1 : 0);
        audio->hdmiVolumeDone = true;
    }
    return dacDone && hdmiDone;
}

int ZAZ_AudioVolume(ZAZ_AudioHandle audio, int volume) {
    if (audio == nullptr) return 0;
    ZAZ_AudioRecord* main = zaz_audio_record(ZAZ_AUDIO_MAIN);
    // A volume other than 0 is refused unless the media player is the source, the main audio runs
    // or a clip plays. A volume of 0 passes this test in every case, so sound can be silenced at
    // any time.
    if (volume != 0 && !(main->source == ZAZ_SOURCE_MEDIA_PLAYER || g_mainAudioRunning || main->clipPlaying)) return 0;
    // zaz_audio_apply_volume takes no lock itself; this semaphore keeps two volume calls on one
    // record from mixing their read and write of the decoder settings.
    ZIDAD_SemaphoreWait(audio->semaphore);
    bool result = zaz_audio_apply_volume(audio, volume);
    ZIDAD_SemaphoreSignal(audio->semaphore);
    return result ? 1 : 0;
}
