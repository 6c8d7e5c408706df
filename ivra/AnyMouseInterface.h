// AnyMouseInterface: how the control task reaches the mouse controller: attach and detach of a
// mouse event observer.
#ifndef IVRA_ANYMOUSEINTERFACE_H
#define IVRA_ANYMOUSEINTERFACE_H

class AnyMouseEventObserver;

class AnyMouseInterface {
public:
    // False when the controller has no free observer slot.
    virtual bool attach(AnyMouseEventObserver& observer) = 0;
    virtual void detach(AnyMouseEventObserver& observer) = 0;
    virtual ~AnyMouseInterface() {}
};

#endif
