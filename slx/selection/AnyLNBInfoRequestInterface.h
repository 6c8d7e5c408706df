// AnyLNBInfoRequestInterface: where service selection would ask which configured LNB reaches a
// satellite the broadcast names. The control task's answerer answers none in this receiver; the
// selection front only holds it.
#ifndef SLX_ANYLNBINFOREQUESTINTERFACE_H
#define SLX_ANYLNBINFOREQUESTINTERFACE_H

class AnyLNBInfoRequestInterface {
public:
    virtual ~AnyLNBInfoRequestInterface() {}
};

#endif
