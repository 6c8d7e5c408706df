// AnyUiClient: the television settings the UI framework reads and changes through the UI
// application client.
#ifndef IVRA_ANYUICLIENT_H
#define IVRA_ANYUICLIENT_H

#include "slx/av/VideoDisplayTypes.h"
#include "slx/core/DecoderSet.h"

class AnyUiClient {
public:
    virtual ~AnyUiClient() {}
    virtual TVAspectRatio getTVAspectRatio() = 0;
    virtual bool setTVAspectRatio(TVAspectRatio ratio) = 0;
    virtual bool setVideoConversionScheme(DecoderSet set, const VideoConversion& scheme) = 0;
};

#endif
