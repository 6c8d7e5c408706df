// The MHEG client and the subtitle client as the flat host functions of the video, audio, OSD and
// key families reach them: start-up installs them once the set-top has made them and removes them
// before it takes them down. While none is installed (start-up, shut-down, a receiver without
// MHEG) every host function answers its neutral value.
#ifndef IVRA_DIRU_DIRUMHEGACCESS_H
#define IVRA_DIRU_DIRUMHEGACCESS_H

class AnyMHEGClient;
class SubtitleClient;

void DIRU_SetMhegClient(AnyMHEGClient* client, SubtitleClient* subtitles);
AnyMHEGClient* diruMhegClient();
SubtitleClient* diruSubtitleClient();

#endif
