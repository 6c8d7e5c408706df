// DsmccPmtStore: the last PMT of every program of the transport stream, one per program number.
#ifndef SLX_DSMCC_DSMCCPMTSTORE_H
#define SLX_DSMCC_DSMCCPMTSTORE_H

#include <vector>

class DsmccPmtStore {
public:
    // Replaces the stored PMT of the same program number (bytes 3 and 4); a section shorter than
    // the header is not stored.
    void processChangedPmt(std::vector<unsigned char> pmt);
    unsigned getNumberOfStoredPmts() const { return unsigned(m_pmts.size()); }
    void clearAllPmts() { m_pmts.clear(); }
    // The stored PMT of a program, null when none.
    const std::vector<unsigned char>* find(unsigned programNumber) const;

private:
    std::vector<std::vector<unsigned char>> m_pmts;
};

#endif
