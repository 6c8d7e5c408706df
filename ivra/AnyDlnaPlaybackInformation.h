// AnyDlnaPlaybackInformation: where a playback stands, as a DLNA renderer reports it.
#ifndef IVRA_ANYDLNAPLAYBACKINFORMATION_H
#define IVRA_ANYDLNAPLAYBACKINFORMATION_H

#include "porting/media/zaz_stc.h"

class AnyDlnaPlaybackInformation {
public:
    // Milliseconds.
    virtual bool getPosition(unsigned* position) = 0;
    virtual bool getDuration(unsigned* duration) = 0;
    virtual bool getPositionInBytes(zidad_uint64s* position) = 0;
    virtual bool getSizeInBytes(zidad_uint64s* size) = 0;
    // Time-based, then byte-based seeking.
    virtual bool getSupportedSeekModes(bool* byTime, bool* byBytes) = 0;
    virtual ~AnyDlnaPlaybackInformation() {}
};

#endif
