// AnyDFCObserver: the one observer of a video interface's decoder format conversion and of
// whether the output is 4:3.
#ifndef SLX_AV_ANYDFCOBSERVER_H
#define SLX_AV_ANYDFCOBSERVER_H

#include "slx/av/VideoTypes.h"

class AnyDFCObserver {
public:
    virtual void dfcChangedEvent(DecoderFormatConversion dfc, bool fullScreen) = 0;
    virtual void outputAspectRatioChangedEvent(bool fourByThree) = 0;
    virtual ~AnyDFCObserver() {}
};

#endif
