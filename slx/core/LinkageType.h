// The linkage types under which a satellite platform announces the PIDs of its tables; the SI
// hubs that follow such announcements compare them as plain numbers (255: none, the standard PID).
#ifndef SLX_LINKAGETYPE_H
#define SLX_LINKAGETYPE_H

namespace freesat {

enum LinkageType {
    LINKAGE_TYPE_NONE = 255
};

}  // namespace freesat

#endif
