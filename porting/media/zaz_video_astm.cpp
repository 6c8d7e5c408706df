// The audio/video sync monitor (ASTM): which decoders it watches against the system time clock and
// which of them is master.
#include "porting/media/zaz_video_private.h"

#include "platform/chip/ChipPlatform.h"
#include "porting/media/zaz_audio.h"
#include "porting/media/zaz_global_handles.h"
#include "porting/media/zaz_stc.h"

// Creates one sync monitor on the video record, picks its decoders and its master, and switches it
// on and off. Creation fills in the clock and the decoders but starts nothing, and without a clock
// it returns so that a later call can try again. Choosing a master also leaves the monitor
// stopped, so a start has to follow. The other three functions do nothing until the monitor
// exists.
void zaz_CreateAstm() {
    ZAZ_VideoRecord* video = zaz_video_record();
    if (video->astm != nullptr) return;
    StcChannel* stc = zaz_StcGetChannel();
    if (stc == nullptr) return;
    video->astm = ChipPlatform::instance().createSyncMonitor();
    SyncMonitor::Settings settings;
    SyncMonitor::getDefaultSettings(&settings);
    settings.enabled = true;
    settings.stcChannel = stc;
    settings.videoDecoder = get_video_decode_handle();
    settings.audioDecoders[0] = get_audio_decode_handle(0);
    video->astm->setSettings(settings);
}

// Watches just the decoders that are running now, so it has to be called again when one starts or
// stops.
void zaz_SetAstm(int kind) {
    ZAZ_VideoRecord* video = zaz_video_record();
    if (video->astm == nullptr) return;
    bool videoRuns = get_video_decode_handle()->isStarted();
    AudioDecoder* mainAudio = get_audio_decode_handle(0);
    AudioDecoder* secondAudio = get_audio_decode_handle(1);
    bool mainAudioRuns = mainAudio->isStarted();
    bool secondAudioRuns = secondAudio->isStarted();
    if (video->astm->isStarted()) video->astm->stop();
    SyncMonitor::Settings settings;
    video->astm->getSettings(&settings);
    settings.enabled = true;
    settings.stcChannel = zaz_StcGetChannel();
    settings.videoDecoder = videoRuns ? get_video_decode_handle() : nullptr;
    settings.audioDecoders[0] = mainAudioRuns ? mainAudio : nullptr;
    settings.audioDecoders[1] = secondAudioRuns ? secondAudio : nullptr;
    settings.tuning[0] = 16;
    settings.tuning[1] = 5000;
    settings.tuning[2] = 4000;
    settings.masterAudio = nullptr;
    if (kind == 0 || kind == 3) {
        settings.master = SyncMonitor::MASTER_NONE;
        settings.modeWord = kind == 3 ? 1 : 0;
        // Kinds 0 and 3 both run without a master and differ only in the mode word.
        video->astmMode = kind;
    } else if ((kind == 1 && videoRuns) || !mainAudioRuns) {
        settings.master = SyncMonitor::MASTER_VIDEO;
        video->astmMode = 1;
    } else {
        settings.master = SyncMonitor::MASTER_AUDIO;
        settings.masterAudio = mainAudioRuns ? mainAudio : secondAudio;
        video->astmMode = 2;
    }
    video->astm->setSettings(settings);
}

void zaz_StartAstm() {
    ZAZ_VideoRecord* video = zaz_video_record();
    if (video->astm == nullptr || video->state != ZAZ_VIDEO_STATE_DECODING) return;
    SyncMonitor::Settings settings;
    video->astm->getSettings(&settings);
    settings.enabled = true;
    video->astm->setSettings(settings);
    video->astm->start();
}

// Only the enabled flag changes, so the decoders and master chosen earlier are still set for the
// next zaz_StartAstm.
void zaz_StopAstm() {
    ZAZ_VideoRecord* video = zaz_video_record();
    if (video->astm == nullptr) return;
    SyncMonitor::Settings settings;
    video->astm->getSettings(&settings);
    settings.enabled = false;
    video->astm->setSettings(settings);
    video->astm->stop();
}
