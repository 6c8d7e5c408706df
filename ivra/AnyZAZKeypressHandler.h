// AnyZAZKeypressHandler: a handler of the porting layer's key ids, called on the remote control's
// thread for each key (and by the porting layer's key call-back for the remote control itself).
#ifndef IVRA_ANYZAZKEYPRESSHANDLER_H
#define IVRA_ANYZAZKEYPRESSHANDLER_H

#include "porting/system/zaz_keys.h"

class AnyZAZKeypressHandler {
public:
    // The handler's own result; see each handler.
    virtual bool handleKeypress(ZAZ_keypressId key) = 0;
    virtual ~AnyZAZKeypressHandler() {}
};

#endif
