// IndexZeroTuner: tuner 0 as the benchmarks need it: only its index; it keeps no observers,
// knows no signal figures and is on no multiplex.
#ifndef BENCH_INDEXZEROTUNER_H
#define BENCH_INDEXZEROTUNER_H

#include "slx/acquisition/AnyTuner.h"

class IndexZeroTuner : public AnyTuner {
public:
    void attach(AnyTunerObserver&) override {}
    void detach(AnyTunerObserver&) override {}
    unsigned tunerId() const override { return 0; }
    void currentTransportStreamAddress(TransportStreamAddress& address) const override { address = TransportStreamAddress(); }
    bool getSignalInfo(const TransportStreamAddress&, ZAZ_SignalParams&, ZAZ_TuneToParams&) const override { return false; }
};

#endif
