// The SCART output's video visibility and audio (DAC) volume as the video and audio modules set
// them. This is their least form: applied as asked, without the copy-protection and
// analogue-output gating the SCART module adds.
#ifndef PORTING_MEDIA_ZAZ_SCART_H
#define PORTING_MEDIA_ZAZ_SCART_H

class AudioOutput;

// Shows or hides the video of display 1; true when the window took it.
bool zaz_scartVideoVisble(int visible);
// Sets the DAC's volume (0 to 100; 0 mutes); reduce takes 0.7 of it. True when the output took it.
bool zaz_scartSetVolume(AudioOutput* output, int volume, int reduce);

#endif
