// AnyContentProtector: an output protection controller; each party that wants a protection takes
// a handle, states its wish through it and frees it when done.
#ifndef SLX_SELECTION_ANYCONTENTPROTECTOR_H
#define SLX_SELECTION_ANYCONTENTPROTECTOR_H

class ContentProtectorHandle;

class AnyContentProtector {
public:
    virtual ContentProtectorHandle* newClient() = 0;
    virtual void freeClient(ContentProtectorHandle* handle) = 0;
    virtual ~AnyContentProtector() {}
    virtual bool initialise() = 0;
};

#endif
