// AnyDiruPmtChangeClient: receives the host's PMT updates and removals on the host's PMT thread;
// it only copies and posts.
#ifndef SLX_DSMCC_ANYDIRUPMTCHANGECLIENT_H
#define SLX_DSMCC_ANYDIRUPMTCHANGECLIENT_H

class AnyDiruPmtChangeClient {
public:
    // pmt holds length bytes from the table id on.
    virtual void pmtUpdate(int programNumber, const unsigned char* pmt, unsigned length, int numberOfPmtsInPat) = 0;
    virtual void pmtRemoved(int programNumber) = 0;
    virtual ~AnyDiruPmtChangeClient() {}
};

#endif
