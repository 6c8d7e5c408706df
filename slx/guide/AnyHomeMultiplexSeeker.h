// AnyHomeMultiplexSeeker: finds the viewer's home multiplex; the EIT cache keeps the one it is
// given without using it.
#ifndef SLX_ANYHOMEMULTIPLEXSEEKER_H
#define SLX_ANYHOMEMULTIPLEXSEEKER_H

class AnyHomeMultiplexSeeker {
public:
    virtual ~AnyHomeMultiplexSeeker() {}
};

#endif
