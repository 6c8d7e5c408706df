/*
 * Learns pairs of frequency and alternative from NITs, answers lookups from memory and mirrors the
 * pairs to persistent storage. Learning replaces the old pairs of a frequency and then saves the
 * list if it was touched. The public methods that use the pairs take the same mutex and call one
 * another while holding it, which is why it is recursive.
 */
#include "slx/scan/AlternativeFrequencyStorage.h"

#include "profile/nvds/AnyPersistentStorage.h"
#include "slx/descriptors/FrequencyListDescriptor.h"
#include "slx/descriptors/TerrestrialDeliveryDescriptor.h"
#include "slx/tables/NIT.h"

#include <cstdlib>

namespace {

// Inclusive: 506000 and 506999 match, 506000 and 507000 do not.
bool near(int a, int b) { return std::abs(a - b) <= AlternativeFrequencyStorage::SAME_FREQUENCY_KHZ; }

}  // namespace

AlternativeFrequencyStorage::AlternativeFrequencyStorage(AnyPersistentStorage& storage) : m_storage(storage), m_modified(false) {}

bool AlternativeFrequencyStorage::findAlternativeFrequencies(const NIT& nit) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (NITSubtableConstIterator it = nit.begin(); it != nit.end(); ++it) {
        Descriptor delivery = it.terrestrialDeliveryDescriptor();
        if (delivery.isNull()) continue;
        // The descriptor counts in units of 10 Hz, so dividing by 100 gives kHz: 50600000 becomes
        // 506000. Fractions of a kHz are cut off.
        int frequency = static_cast<int>(TerrestrialDeliveryDescriptor(delivery).centreFrequency() / 100);
        // Done before the frequency list is looked for, so a multiplex that no longer announces
        // one loses its old pairs.
        deletePreviousEntriesForFrequency(frequency);
        Descriptor found = it.frequencyListDescriptor();
        if (found.isNull()) continue;
        FrequencyListDescriptor list(found);
        for (int i = 0; i < list.numberOfFrequencies(); ++i) {
            int alternative = static_cast<int>(list.centreFrequency(static_cast<unsigned>(i)) / 100);
            // The list may name the multiplex's own frequency, which is no alternative to itself.
            if (alternative == frequency) continue;
            m_pairs.push_back(AlternativeFrequency{frequency, alternative});
            m_modified = true;
        }
    }
    if (m_modified) {
        m_modified = false;
        saveToNVStorage();
    }
    return true;
}

// Appends without clearing, so entries already in the caller's list also make the result true. The
// frequency is only read.
bool AlternativeFrequencyStorage::getAlternativesForFrequency(ArrayOfInt& alternatives, int& frequency) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (const AlternativeFrequency& pair : m_pairs) {
        if (near(pair.frequency, frequency)) alternatives.push_back(pair.alternative);
    }
    return !alternatives.empty();
}

void AlternativeFrequencyStorage::deletePreviousEntriesForFrequency(int frequency) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (near(it->frequency, frequency)) {
            it = m_pairs.erase(it);
            // Only raises the flag; the saving is left to findAlternativeFrequencies.
            m_modified = true;
        } else {
            ++it;
        }
    }
}

bool AlternativeFrequencyStorage::deleteAlternativeFrequencyList() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_pairs.clear();
    // With no pairs left, this writes a count of 0 and removes the keys counted before.
    return saveToNVStorage();
}

bool AlternativeFrequencyStorage::saveToNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    uint32_t count = static_cast<uint32_t>(m_pairs.size());
    size_t first = 0;
    if (count > MAXIMUM_PAIRS) {
        // New pairs are appended, so the oldest are skipped: with 130 pairs, keys 0 to 99 receive
        // pairs 30 to 129. The list in memory keeps all 130.
        first = count - MAXIMUM_PAIRS;
        count = MAXIMUM_PAIRS;
    }
    // The old count has to be read before the header is overwritten, since it tells which keys are
    // left over. Going from 8 pairs to 5 removes keys 5, 6 and 7.
    uint32_t previous = 0;
    if (!m_storage.read(TABLE, HEADER_KEY, 0, 4, &previous)) previous = 0;
    bool result = m_storage.write(TABLE, HEADER_KEY, 0, 4, &count);
    for (uint32_t key = count; key < previous && result; ++key) result = m_storage.remove(TABLE, key);
    for (uint32_t key = 0; key < count && result; ++key) {
        const AlternativeFrequency& pair = m_pairs[first + key];
        result = m_storage.write(TABLE, key, 0, 4, &pair.frequency) && m_storage.write(TABLE, key, 4, 4, &pair.alternative);
    }
    return result;
}

bool AlternativeFrequencyStorage::readFromNVStorage() {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    uint32_t count = 0;
    if (!m_storage.read(TABLE, HEADER_KEY, 0, 4, &count)) return false;
    // Limits the reads to the keys saveToNVStorage can have written, whatever the header holds.
    if (count > MAXIMUM_PAIRS) count = MAXIMUM_PAIRS;
    for (uint32_t key = 0; key < count; ++key) {
        AlternativeFrequency pair;
        // Pairs read before a failure stay in the list. As nothing is cleared first, a second call
        // would add the stored pairs again.
        if (!m_storage.read(TABLE, key, 0, 4, &pair.frequency) || !m_storage.read(TABLE, key, 4, 4, &pair.alternative)) return false;
        m_pairs.push_back(pair);
    }
    return true;
}
