// AnyEITCacheController: how the control task lets the EIT cache use a tuner for background
// acquisition: allowed while nothing else uses the tuner.
#ifndef IVRA_ANYEITCACHECONTROLLER_H
#define IVRA_ANYEITCACHECONTROLLER_H

class AnyEITCacheController {
public:
    virtual ~AnyEITCacheController() {}
    virtual void setTuningAllowed(bool allowed, int tuner) = 0;
};

#endif
