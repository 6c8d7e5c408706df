// AnyFullScanHelper: a delivery system's own channel seek, run by a tuner controller on its
// command thread with the open porting-layer tuner; it reports what it finds through the tuner's
// observers. No terrestrial helper exists.
#ifndef SLX_ANYFULLSCANHELPER_H
#define SLX_ANYFULLSCANHELPER_H

#include "porting/tuners/zaz_tuner.h"
#include "utilities/BasicArrays.h"

class TransportStreamAddress;
class TunerObserverStore;

class AnyFullScanHelper {
public:
    virtual bool seekChannel(ZAZ_TunerHandle tuner, TunerObserverStore& observers, const TransportStreamAddress& start,
                             const TransportStreamAddress& end, const ArrayOfInt& values) = 0;
    virtual bool continueSeekChannel(ZAZ_TunerHandle tuner) = 0;
    virtual bool abortSeekChannel(ZAZ_TunerHandle tuner) = 0;
    // True while a seek occupies the tuner: the lock checks leave it alone.
    virtual bool isBusy(ZAZ_TunerHandle tuner) const = 0;
    virtual ~AnyFullScanHelper() {}
};

#endif
