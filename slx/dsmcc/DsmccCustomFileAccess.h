// DsmccCustomFileAccess: where a product installs its custom file accessor before the engine
// starts. The engine takes the installed accessor when it initialises (null when none) and drops
// it when it terminates.
#ifndef SLX_DSMCC_DSMCCCUSTOMFILEACCESS_H
#define SLX_DSMCC_DSMCCCUSTOMFILEACCESS_H

class AnyDsmccFileAccess;

class DsmccCustomFileAccess {
public:
    static void install(AnyDsmccFileAccess* accessor);
    static AnyDsmccFileAccess* installed();
};

#endif
