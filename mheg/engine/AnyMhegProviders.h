// The providers an engine profile builds beside its file systems: persistent storage (chosen by
// file name), the fonts, and the players of interaction-channel streams. Each is owned by the
// engine-wide owner it is handed to.
#ifndef MHEG_ENGINE_ANYMHEGPROVIDERS_H
#define MHEG_ENGINE_ANYMHEGPROVIDERS_H

#include "mheg/host/AnyMhegFontProvider.h"
#include "mheg/host/AnyMhegStorage.h"

#include <vector>

class AnyMhegStreamPlayerProvider {
public:
    // True when the provider can play interaction-channel streams at all.
    virtual bool playsStreams() const = 0;
    virtual ~AnyMhegStreamPlayerProvider() {}
};

// No interaction-channel streams: every stream request is refused.
class NullMhegStreamPlayerProvider : public AnyMhegStreamPlayerProvider {
public:
    bool playsStreams() const override { return false; }
};

#endif
