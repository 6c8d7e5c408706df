// AlternativeFrequencyStorage: for each terrestrial multiplex frequency, the other frequencies on
// which the same multiplex is broadcast, learnt from the frequency list descriptors of NITs and
// kept in table 15 of the data store: key 0xFFFFFFFF the number of pairs (at most 100), keys
// 0, 1, ... one pair each (frequency, alternative; 32-bit words, kHz). Frequencies within
// 999 kHz of each other count as the same.
//
// Any thread may call it: the service finder's thread learns pairs, the scan's command thread
// asks for them and the control API empties the list; a mutex of its own keeps them apart.
#ifndef SLX_SCAN_ALTERNATIVEFREQUENCYSTORAGE_H
#define SLX_SCAN_ALTERNATIVEFREQUENCYSTORAGE_H

#include "slx/scan/AnyAlternativeFrequencyStorage.h"

#include <cstdint>
#include <mutex>
#include <vector>

class AnyPersistentStorage;

class AlternativeFrequencyStorage : public AnyAlternativeFrequencyStorage {
public:
    enum : uint16_t { TABLE = 15 };
    enum : uint32_t { HEADER_KEY = 0xFFFFFFFFu, MAXIMUM_PAIRS = 100 };
    enum : int { SAME_FREQUENCY_KHZ = 999 };

    struct AlternativeFrequency {
        int frequency;    // kHz
        int alternative;  // kHz
    };

    explicit AlternativeFrequencyStorage(AnyPersistentStorage& storage);

    // Rebuilds the pairs of every terrestrial frequency the NIT describes; saves when anything
    // was added. Always true.
    bool findAlternativeFrequencies(const NIT& nit) override;
    // Appends the alternatives of the pairs whose frequency lies within 999 kHz; true when the
    // list holds any.
    bool getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) override;
    // Removes the pairs whose frequency lies within 999 kHz.
    void deletePreviousEntriesForFrequency(int frequency);
    // Empties the list and the table.
    bool deleteAlternativeFrequencyList() override;
    // Writes the newest 100 pairs; false at the first storage operation that fails.
    bool saveToNVStorage();
    // Appends the stored pairs; true when every read succeeded.
    bool readFromNVStorage();

    // For a store no other thread uses.
    const std::vector<AlternativeFrequency>& pairs() const { return m_pairs; }

private:
    std::recursive_mutex m_lock;  // guards the pairs, the flag and the table's writes
    AnyPersistentStorage& m_storage;
    bool m_modified;
    std::vector<AlternativeFrequency> m_pairs;
};

#endif
