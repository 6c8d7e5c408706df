// AnySignalQualityComparator: compares how well two services are received, from the signal
// figures cached for their multiplexes.
#ifndef SLX_ANYSIGNALQUALITYCOMPARATOR_H
#define SLX_ANYSIGNALQUALITYCOMPARATOR_H

class AnySignalQualityComparator {
public:
    virtual ~AnySignalQualityComparator() {}
    // True when signal figures are cached for both services' multiplexes; difference is the
    // first one's weighted score minus the second one's.
    virtual bool compare(int handleA, int handleB, int& difference) const = 0;
};

#endif
