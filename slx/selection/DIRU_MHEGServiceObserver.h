// DIRU_MHEGServiceObserver: the single observer the MHEG host tells whether an MHEG data service
// is available on the presented service (registered with RegisterMHEGServiceObserver).
#ifndef SLX_DIRU_MHEGSERVICEOBSERVER_H
#define SLX_DIRU_MHEGSERVICEOBSERVER_H

class DIRU_MHEGServiceObserver {
public:
    virtual void mhegAvailable(bool available) = 0;
    virtual ~DIRU_MHEGServiceObserver() {}
};

#endif
