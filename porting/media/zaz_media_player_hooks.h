// What the decoders tell the media player: its first picture or sound (media_play_started, true
// when the player was waiting for it) and timestamp errors. Until the media player has been opened nothing
// waits: media_play_started answers false
// (zaz_media_player.cpp).
#ifndef PORTING_MEDIA_ZAZ_MEDIA_PLAYER_HOOKS_H
#define PORTING_MEDIA_ZAZ_MEDIA_PLAYER_HOOKS_H

bool media_play_started();
void media_pts_error();

#endif
