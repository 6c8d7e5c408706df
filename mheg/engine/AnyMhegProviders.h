// The providers an engine profile builds beside its file systems: persistent storage (chosen by
// file name), the fonts, and the players of interaction-channel streams. Each is owned by the
// engine-wide owner it is handed to.
#ifndef MHEG_ENGINE_ANYMHEGPROVIDERS_H
#define MHEG_ENGINE_ANYMHEGPROVIDERS_H

#include "mheg/host/AnyMhegFontProvider.h"
#include "mheg/host/AnyMhegStorage.h"
#include "mheg/host/AnyMhegStreamPlayer.h"

#include <vector>

#endif
