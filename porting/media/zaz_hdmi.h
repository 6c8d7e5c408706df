// The HDMI output's video visibility and audio volume as the video and audio modules set them.
// This is their least form: the wish is applied to the HD display's video window and the HDMI
// audio output as asked, without the HDCP and copy-protection gating the HDMI module adds.
#ifndef PORTING_MEDIA_ZAZ_HDMI_H
#define PORTING_MEDIA_ZAZ_HDMI_H

class AudioOutput;

// Shows or hides the video of display 0; true when the window took it.
bool zaz_hdmiVideoVisble(int visible);
// Sets the HDMI audio output's volume (0 to 100; 0 mutes); reduce takes 0.7 of it. True when the
// output took it.
bool zaz_hdmiSetVolume(AudioOutput* output, int volume, int reduce);

#endif
