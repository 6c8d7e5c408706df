// AnyZazMouseIF: the middleware's view of the porting layer's mouse: its hot-plug start and the
// one mouse event call-back.
#ifndef IVRA_ANYZAZMOUSEIF_H
#define IVRA_ANYZAZMOUSEIF_H

class AnyZazMouseEventListener;

class AnyZazMouseIF {
public:
    virtual ~AnyZazMouseIF() {}
    // Starts the mouse support in the given mode; true when the porting layer answered 1.
    virtual bool initialise(unsigned int mode) = 0;
    // Installs or removes the listener as the porting layer's one mouse handler; false when the
    // porting layer refuses (a handler is installed already, or this one is not).
    virtual bool registerEventHandler(const AnyZazMouseEventListener* listener) = 0;
    virtual bool deregisterEventHandler(const AnyZazMouseEventListener* listener) = 0;
};

#endif
