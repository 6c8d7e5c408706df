// The key ids the application's dialogs handle by name (the remote's key table gives them).
#ifndef APP_APPKEYS_H
#define APP_APPKEYS_H

#include "porting/system/zaz_keys.h"

namespace AppKeys {
const ZAZ_keypressId UP = 522;
const ZAZ_keypressId DOWN = 523;
const ZAZ_keypressId EXIT = 528;
const ZAZ_keypressId RED = 529;
const ZAZ_keypressId POWER = 543;
const ZAZ_keypressId VOLUME_UP = 544;
const ZAZ_keypressId VOLUME_DOWN = 545;
const ZAZ_keypressId MUTE = 546;
const ZAZ_keypressId INFO = 556;
const ZAZ_keypressId MENU = 557;
const ZAZ_keypressId EPG = 560;
const ZAZ_keypressId PREVIOUS = 561;
const ZAZ_keypressId TIMERS = 580;
const ZAZ_keypressId PLAYLIST = 581;
const ZAZ_keypressId MHEG_EPG = 588;
const ZAZ_keypressId MEDIA_BROWSER = 591;
const ZAZ_keypressId BACK = 620;
}  // namespace AppKeys

#endif
