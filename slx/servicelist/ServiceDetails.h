// ServiceDetails: one service of the application's list: its handle, the application's number
// (RSN, -1 until numbered), name, user data (shared between copies), position in the view,
// flags (bit 0 visible, bit 1 replaced by its HD simulcast) and fine-tune offset.
#ifndef SLX_SERVICEDETAILS_H
#define SLX_SERVICEDETAILS_H

#include "slx/servicelist/IVRAServiceUserData.h"
#include "utilities/TypedArray.h"
#include "utilities/UString.h"

struct ServiceDetails {
    enum : int { VISIBLE = 0x1, HD_SIMULCAST_REPLACED = 0x2, STORED_FLAGS = 0x3 };

    int handle;
    int rsn;
    UString name;
    CountedPointerOfIVRAServiceUserData userData;
    int position;
    int flags;
    int fineTuneOffset;
};

QUOLT_DECLARE_ARRAY(ArrayOfServiceDetails, ServiceDetails);

#endif
