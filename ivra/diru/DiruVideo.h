// The host functions through which the MHEG engine starts, shows, hides and freezes broadcast
// video and audio, decodes a still I-frame, plays an audio clip, shows or hides subtitles, maps a
// video point to the graphics and learns the TV's aspect ratio. Each passes the call to the MHEG
// client (or the subtitle client) and answers what it answers; 0 without one.
#ifndef IVRA_DIRU_DIRUVIDEO_H
#define IVRA_DIRU_DIRUVIDEO_H

#include "slx/core/DIRU_DVBService.h"
#include "slx/core/DIRU_HostTypes.h"

int DIRU_AdvancedVideoPositioningSupport();
int DIRU_QuarterScreenPillarBoxSupport();
// 1 for a 16:9 television, 0 for 4:3 or when unknown.
int DIRU_GetDisplayAspectRatio();
// The out point starts as the given one and is then mapped to the graphics plane; 0 (unmapped)
// without an MHEG client.
int DIRU_VideoToGraphics(int x, int y, int* graphicsX, int* graphicsY);
void DIRU_MhegRescaleVideoIframe();
// Tag -1: the service's default component. Only a service of the presented multiplex.
int DIRU_VideoStart(const DIRU_DVBService* service, int componentTag);
int DIRU_VideoShow();
int DIRU_VideoHide();
// Non-zero lets the picture run; 0 freezes it (with the subtitles).
int DIRU_VideoFreeze(int running);
// The data is copied: the engine may free it once the call returns.
int DIRU_IFrameLoad(const unsigned char* data, unsigned long length, DIRU_VideoStreamType type);
int DIRU_IFrameShow();
int DIRU_IFrameHide();
int DIRU_AudioStart(const DIRU_DVBService* service, int componentTag);
int DIRU_AudioPlay();
int DIRU_AudioFileLoad(const unsigned char* data, unsigned long length);
int DIRU_AudioPlaySample(unsigned long loops, void (*done)(void*), void* userData);
int DIRU_AudioMute(DIRU_Mute_t mute);
// 1 whenever there is an MHEG client.
int DIRU_AudioFreeze(DIRU_Freeze_t freeze);
int DIRU_AudioStop();
int DIRU_SubtitleShow();
int DIRU_SubtitleHide();

#endif
