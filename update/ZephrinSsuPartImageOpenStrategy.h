// ZephrinSsuPartImageOpenStrategy: decides which module of an SSU data carousel a synchronous
// download open returns. The receiver's DCF is the smallest module that the SSU DIIs of the
// transport stream's elementary streams describe and that has not been served yet, and it must
// begin "Target=" followed by the DCF name; any other name asks for the next module not yet
// served, in stream and DII order. Runs during the engine's synchronous open, under its main
// mutex; neither the transport stream nor the carousel is owned.
#ifndef UPDATE_ZEPHRINSSUPARTIMAGEOPENSTRATEGY_H
#define UPDATE_ZEPHRINSSUPARTIMAGEOPENSTRATEGY_H

#include "slx/dsmcc/AnySsuPartImageOpenStrategy.h"

class Carousel;
class DsmccTransportStream;

class ZephrinSsuPartImageOpenStrategy : public AnySsuPartImageOpenStrategy {
public:
    ZephrinSsuPartImageOpenStrategy(DsmccTransportStream& stream, Carousel& carousel)
        : m_stream(stream), m_carousel(carousel) {}
    // 0 when the request was served. Otherwise the request's error tells the caller what to do:
    // 0 while the module is still being collected, no stream has an SSU DII yet or the DCF module
    // named another receiver (keep polling), 6000 once every module has been served; the result
    // is then that error, or 4000 when it is 0.
    unsigned openModule(CacheRequestSSU& request) override;

private:
    // True when the request was served.
    bool openDcfModule(CacheRequestSSU& request, const char* dcfName);
    bool openNextModule(CacheRequestSSU& request);

    DsmccTransportStream& m_stream;
    Carousel& m_carousel;
};

#endif
