// AnySynchronousServiceComponentSelector: selects one component of a programme at once, on the
// caller's thread (the MHEG host). The answer is whether the component then plays.
#ifndef SLX_ANYSYNCHRONOUSSERVICECOMPONENTSELECTOR_H
#define SLX_ANYSYNCHRONOUSSERVICECOMPONENTSELECTOR_H

class AnySynchronousServiceComponentSelector {
public:
    virtual bool selectVideoComponent(unsigned programNumber, int componentTag) = 0;
    virtual bool selectAudioComponent(unsigned programNumber, int componentTag) = 0;
    virtual bool selectSubtitleComponent(unsigned programNumber) = 0;
    virtual ~AnySynchronousServiceComponentSelector() {}
};

#endif
