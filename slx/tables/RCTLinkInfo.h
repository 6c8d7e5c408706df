// RCTLinkInfo: what the related content client takes from one RCT link: the term (2 a
// programme, 5 a series), the media URI (a CRID), the promotional texts, the event name and
// the icon the link asks for.
#ifndef SLX_RCTLINKINFO_H
#define SLX_RCTLINKINFO_H

#include "slx/tables/RCTPromoText.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

struct RCTLinkInfo {
    RCTLinkInfo() : termId(0), defaultIconFlag(false), iconId(0) {}

    int termId;
    UString mediaUri;
    ArrayOfRCTPromoText texts;
    UString eventName;
    bool defaultIconFlag;
    unsigned char iconId;
};

QUOLT_DECLARE_ARRAY(ArrayOfRCTLinkInfo, RCTLinkInfo);

#endif
