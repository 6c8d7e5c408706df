// AnyUkOadDetector: turns one manufacturer information structure of a UK over-air download DSI
// into an announcement to the host; true when it announced an update.
#ifndef SLX_DSMCC_ANYUKOADDETECTOR_H
#define SLX_DSMCC_ANYUKOADDETECTOR_H

class DownloadServerInitiateUK;

class AnyUkOadDetector {
public:
    virtual bool sendDetected(const DownloadServerInitiateUK& dsi, unsigned structureIndex) = 0;
    virtual ~AnyUkOadDetector() {}
};

#endif
