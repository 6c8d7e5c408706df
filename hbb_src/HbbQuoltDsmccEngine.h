// The running DSM-CC engine (QuoltDsmcc::instance()) as the HbbTV carousel functions use it; every
// call finds the engine anew and answers null or false while none runs.
#ifndef HBB_SRC_HBBQUOLTDSMCCENGINE_H
#define HBB_SRC_HBBQUOLTDSMCCENGINE_H

#include "hbb_src/HbbDvbInterfaces.h"

class HbbQuoltDsmccEngine : public AnyHbbDsmccEngine {
public:
    dsmcc::AnyFileInterface* fileInterface() override;
    dsmcc::AnyStreamInterface* streamInterface() override;
    bool mountNewCarousel(const DIRU_DVBService& service, const DsmccCarouselSelectionOptions& options) override;
};

#endif
