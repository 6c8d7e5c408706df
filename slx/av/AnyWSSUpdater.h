// AnyWSSUpdater: where subtitles are on the picture, for the WSS subtitle bits.
#ifndef SLX_AV_ANYWSSUPDATER_H
#define SLX_AV_ANYWSSUPDATER_H

#include "utilities/URect.h"

class AnyWSSUpdater {
public:
    // An empty rectangle: no subtitles.
    virtual bool setWSSMode(const URect& subtitles) = 0;
    virtual ~AnyWSSUpdater() {}
};

#endif
