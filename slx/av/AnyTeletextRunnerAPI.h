// AnyTeletextRunnerAPI: the teletext interface as the service runner drives it. Null until the
// receiver has teletext: the runner then treats every teletext start as done.
#ifndef SLX_AV_ANYTELETEXTRUNNERAPI_H
#define SLX_AV_ANYTELETEXTRUNNERAPI_H

#include "porting/media/zaz_device_source.h"
#include "slx/core/LanguageCode.h"

class MultiLanguageComponent;

class AnyTeletextRunnerAPI {
public:
    virtual unsigned getTeletextPid() = 0;
    virtual bool setTransportStreamSource(ZAZ_DeviceSource source) = 0;
    virtual bool teletextStart() = 0;
    virtual bool teletextStart(unsigned pid, const LanguageCode& language) = 0;
    virtual void teletextStop() = 0;
    virtual bool teletextSelectSource(ZAZ_DeviceSource source) = 0;
    virtual void removeStreams() = 0;
    virtual void updateTeletextStreamRecords(unsigned pid, const LanguageCode& language, unsigned magazine, unsigned page,
                                             unsigned teletextType) = 0;
    // Finds the stream the preferences choose, the requested PID and language first; false when
    // none, else the PID and language are written back.
    virtual bool findMatchingSource(unsigned& pid, LanguageCode& language) = 0;
    virtual void getAvailableSources(MultiLanguageComponent& sources) = 0;
    virtual ~AnyTeletextRunnerAPI() {}
};

#endif
