// AccessDlnaPlaybackPeer: the current item of a DLNA renderer session that a remote controller
// feeds: where to fetch it and its protocol information.
#ifndef IVRA_ACCESSDLNAPLAYBACKPEER_H
#define IVRA_ACCESSDLNAPLAYBACKPEER_H

#include "utilities/UString.h"

class AccessDlnaPlaybackPeer {
public:
    virtual ~AccessDlnaPlaybackPeer() {}
    virtual UString getUrl() const = 0;
    virtual UString getProtocolInfo() const = 0;
};

#endif
