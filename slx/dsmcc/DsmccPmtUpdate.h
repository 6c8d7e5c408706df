// DsmccPmtUpdate: a PMT on its way from the host's thread to the engine thread, with its program
// number and the number of PMTs in the PAT.
#ifndef SLX_DSMCC_DSMCCPMTUPDATE_H
#define SLX_DSMCC_DSMCCPMTUPDATE_H

#include <vector>

class DsmccPmtUpdate {
public:
    DsmccPmtUpdate(int programNumber, int numberOfPmtsInPat)
        : m_programNumber(programNumber), m_numberOfPmtsInPat(numberOfPmtsInPat) {}

    // Copies the section (section_length + 3 bytes from the table id on). False, copying nothing,
    // when the host's length does not cover the whole section.
    bool initialise(const unsigned char* pmt, unsigned length);

    int programNumber() const { return m_programNumber; }
    int numberOfPmtsInPat() const { return m_numberOfPmtsInPat; }
    // Hands the bytes over; the update keeps none afterwards.
    std::vector<unsigned char> takePmtDataOwnership() { return std::move(m_pmt); }

private:
    int m_programNumber;
    int m_numberOfPmtsInPat;
    std::vector<unsigned char> m_pmt;
};

#endif
