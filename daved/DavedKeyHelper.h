// The translation of the browser's key codes into the engine's key values.
#ifndef DAVED_DAVEDKEYHELPER_H
#define DAVED_DAVEDKEYHELPER_H

#include "daved/DavedMessageProcessor.h"

namespace Daved {

class DavedKeyHelper {
public:
    enum { NO_KEY = 57439 };
    // Mode 1 the internet browser's table; mode 0 the customer PULMO's table for that customer,
    // the default table otherwise; any other mode no key.
    static int convertHbbKeyToGogiKey(hbb::KeyCode code, DavedMessageProcessor::BrowserMode mode);
    static int convertHbbKeyToPortalKey(hbb::KeyCode code);
};

}  // namespace Daved

#endif
