// AnyEITEventWindowObserver: told when the window keeper's prioritised window changes.
#ifndef SLX_ANYEITEVENTWINDOWOBSERVER_H
#define SLX_ANYEITEVENTWINDOWOBSERVER_H

class AnyEITEventWindowObserver {
public:
    virtual void prioritisedWindowChanged() = 0;
    virtual ~AnyEITEventWindowObserver() {}
};

#endif
