// AnyZAZKeypressHandler: a handler of the porting layer's key ids, called on the remote control's
// thread for each key.
#ifndef IVRA_ANYZAZKEYPRESSHANDLER_H
#define IVRA_ANYZAZKEYPRESSHANDLER_H

// The porting layer's key id (512 "zero" onwards).
enum ZAZ_keypressId : int;

class AnyZAZKeypressHandler {
public:
    virtual void handleKeypress(ZAZ_keypressId key) = 0;
    virtual ~AnyZAZKeypressHandler() {}
};

#endif
