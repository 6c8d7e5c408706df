// AnySPDIFOutputControl: the S/PDIF digital output (ZazSPDIF): its audio delay in milliseconds,
// the output type and the SCMS copy-control bits.
#ifndef SLX_AV_ANYSPDIFOUTPUTCONTROL_H
#define SLX_AV_ANYSPDIFOUTPUTCONTROL_H

#include "slx/av/AudioTypes.h"

class AnySPDIFOutputControl {
public:
    virtual bool enable(bool on) = 0;
    virtual int getMaximumAudioDelay() = 0;
    virtual int getDefaultAudioDelay() = 0;
    virtual int getAudioDelay() = 0;
    virtual bool setAudioDelay(int milliseconds) = 0;
    virtual bool setAudioOutput(AudioOutputType type) = 0;
    virtual bool setSCMS(bool first, bool second) = 0;
    virtual ~AnySPDIFOutputControl() {}
};

#endif
