// AnySubtitleIF: the subtitle interface of a decoder set as the service runner drives it. Null
// until the receiver has subtitles: the runner then treats every subtitle start as failed.
#ifndef SLX_AV_ANYSUBTITLEIF_H
#define SLX_AV_ANYSUBTITLEIF_H

#include "porting/media/zaz_device_source.h"
#include "slx/core/LanguageCode.h"

class MultiLanguageComponent;
class PMT;

class AnySubtitleIF {
public:
    // 8192 while no subtitle stream is selected.
    virtual unsigned getSubtitlePid() = 0;
    // Refills the interface's stream store from the PMT (under its stream mutex) and lets its
    // selector choose, the requested PID and language first; false when it chose nothing, else
    // the chosen PID and language are written back.
    virtual bool chooseStream(const PMT& pmt, unsigned& pid, LanguageCode& language) = 0;
    virtual void selectSourceOverride(unsigned pid, const LanguageCode& language) = 0;
    virtual bool subtitleSelectSource(ZAZ_DeviceSource source) = 0;
    virtual void getAvailableSources(MultiLanguageComponent& sources) = 0;
    virtual void reset() = 0;
    virtual ~AnySubtitleIF() {}
};

#endif
