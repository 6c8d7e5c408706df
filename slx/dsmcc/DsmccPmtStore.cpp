/*
 * Stores whole sections and finds them by the program number read from their own bytes, with a
 * linear search.
 */
#include "slx/dsmcc/DsmccPmtStore.h"

namespace {
unsigned programOf(const std::vector<unsigned char>& pmt) { return (unsigned(pmt[3]) << 8) | pmt[4]; }
}  // namespace

void DsmccPmtStore::processChangedPmt(std::vector<unsigned char> pmt) {
    // programOf reads bytes 3 and 4 unchecked, so this test protects later searches too.
    if (pmt.size() < 8) return;
    unsigned program = programOf(pmt);
    for (auto it = m_pmts.begin(); it != m_pmts.end(); ++it) {
        if (programOf(*it) == program) {
            m_pmts.erase(it);
            break;
        }
    }
    m_pmts.push_back(std::move(pmt));
}

// The pointer is good only until the store next changes.
const std::vector<unsigned char>* DsmccPmtStore::find(unsigned programNumber) const {
    for (const auto& pmt : m_pmts)
        if (programOf(pmt) == programNumber) return &pmt;
    return nullptr;
}
