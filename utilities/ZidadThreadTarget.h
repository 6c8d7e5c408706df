// An object that a ZidadThread can run: the thread's body is the object's threadMain().
#ifndef UTILITIES_ZIDADTHREADTARGET_H
#define UTILITIES_ZIDADTHREADTARGET_H

class ZidadThreadTarget {
public:
    // The body of the thread started on this object; the thread ends when it returns.
    virtual void threadMain() = 0;

protected:
    // Never deleted through this interface: the owner of the concrete object deletes it.
    ~ZidadThreadTarget() = default;
};

#endif
