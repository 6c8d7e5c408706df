/*
 * Answers that nothing awaits first output and ignores timestamp errors.
 */
#include "porting/media/zaz_media_player_hooks.h"

bool media_play_started() { return false; }

void media_pts_error() {}
