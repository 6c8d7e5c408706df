// AnySsuPartImageOpenStrategy: decides which module of an SSU data carousel a synchronous
// download open returns; the result is a DsmccError value (0 when the request was served).
#ifndef SLX_DSMCC_ANYSSUPARTIMAGEOPENSTRATEGY_H
#define SLX_DSMCC_ANYSSUPARTIMAGEOPENSTRATEGY_H

class CacheRequestSSU;

class AnySsuPartImageOpenStrategy {
public:
    virtual unsigned openModule(CacheRequestSSU& request) = 0;
    virtual ~AnySsuPartImageOpenStrategy() {}
};

#endif
