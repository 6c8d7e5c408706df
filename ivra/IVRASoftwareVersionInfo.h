// IVRASoftwareVersionInfo: the running software's versions as the control API reports them: two
// leading numbers (1 and 29), the software version and minor version of the porting layer, the
// build identifier and the source revision.
#ifndef IVRA_IVRASOFTWAREVERSIONINFO_H
#define IVRA_IVRASOFTWAREVERSIONINFO_H

#include "utilities/UString.h"

struct IVRASoftwareVersionInfo {
    int first = 0;
    int second = 0;
    int softwareVersion = 0;
    int minorVersion = 0;
    UString buildId;
    UString revision;
};

#endif
