// The texts of an update announcement, one per language; copies copy every text (least form until
// the software update subsystem lands).
#ifndef IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATEMESSAGETEXT_H
#define IVRA_PUBLISHERS_VECTOROFIVRASOFTWAREUPDATEMESSAGETEXT_H

#include "utilities/UString.h"

#include <vector>

struct IVRASoftwareUpdateMessageText {
    UString language;
    UString text;
};

class VectorOfIVRASoftwareUpdateMessageText : public std::vector<IVRASoftwareUpdateMessageText> {};

#endif
