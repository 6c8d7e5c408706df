#include "porting/media/dorevo_playback.h"

bool dorevo_is_playaback_active() { return false; }

int dorevo_is_recording_playback_active() { return 0; }

bool dorevo_is_only_audo_playback() { return false; }

bool dorevo_is_chase_play_active() { return false; }

void dorevo_stop_playback() {}

void dorevo_start_playback() {}
