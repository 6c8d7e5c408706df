// IVRASignalQualityComparator: compares how well two services are received from the signal
// figures tuner 0 cached for their multiplexes. Each service scores level x 100 + quality when the
// two levels differ by more than a threshold (4 when either level is below 89, else 1), and
// quality x 100 + level otherwise: a clearly stronger signal wins, and among signals of about the
// same strength the cleaner one.
#ifndef IVRA_IVRASIGNALQUALITYCOMPARATOR_H
#define IVRA_IVRASIGNALQUALITYCOMPARATOR_H

#include "porting/tuners/zaz_tuner.h"
#include "slx/servicelist/AnySignalQualityComparator.h"

class AnyServiceNumberingControl;

class IVRASignalQualityComparator : public AnySignalQualityComparator {
public:
    explicit IVRASignalQualityComparator(const AnyServiceNumberingControl& control) : m_control(control) {}
    // False when either service has no address or no cached figures.
    bool compare(int handleA, int handleB, int& difference) const override;
    // The score difference of two sets of figures.
    static int difference(const ZAZ_SignalParams& a, const ZAZ_SignalParams& b);

private:
    bool signalOf(int handle, ZAZ_SignalParams& signal) const;

    const AnyServiceNumberingControl& m_control;
};

#endif
