// AnyAlternativeFrequencyStorage: the frequencies that carry the same multiplex, learnt from
// NITs and kept in persistent storage, as the service finder reaches them.
#ifndef SLX_ANYALTERNATIVEFREQUENCYSTORAGE_H
#define SLX_ANYALTERNATIVEFREQUENCYSTORAGE_H

#include "utilities/BasicArrays.h"

class NIT;

class AnyAlternativeFrequencyStorage {
public:
    virtual bool deleteAlternativeFrequencyList() = 0;
    // The frequencies (kHz) that carry what the frequency carries; false when none is known.
    virtual bool getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) = 0;
    // Learns the alternatives a NIT announces; true when any was stored.
    virtual bool findAlternativeFrequencies(const NIT& nit) = 0;
    virtual ~AnyAlternativeFrequencyStorage() {}
};

#endif
