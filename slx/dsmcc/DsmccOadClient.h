// DsmccOadClient: the over-air download engine as a download session sees it: a PMT that
// announces a download (with the value the software update monitor found) and the DVB service
// that carries the download.
#ifndef SLX_DSMCC_DSMCCOADCLIENT_H
#define SLX_DSMCC_DSMCCOADCLIENT_H

#include "slx/core/DIRU_DVBService.h"

#include <vector>

class DsmccOadClient {
public:
    virtual void potentialService(unsigned value, const std::vector<unsigned char>& pmt) = 0;
    virtual void downloadService(const DIRU_DVBService& service) = 0;
    virtual ~DsmccOadClient() {}
};

#endif
