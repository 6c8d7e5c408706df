// AnyDsmccPmtProcessor: what processes the PMTs of a transport stream on the engine thread (the
// session). The PMT bytes are a whole section, CRC included.
#ifndef SLX_DSMCC_ANYDSMCCPMTPROCESSOR_H
#define SLX_DSMCC_ANYDSMCCPMTPROCESSOR_H

#include <vector>

class AnyDsmccPmtProcessor {
public:
    virtual void processPmt(int programNumber, std::vector<unsigned char> pmt, int numberOfPmtsInPat) = 0;
    virtual void processPmtRemoved(int programNumber) = 0;
    virtual ~AnyDsmccPmtProcessor() {}
};

#endif
