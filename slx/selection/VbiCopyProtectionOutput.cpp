#include "slx/selection/VbiCopyProtectionOutput.h"

#include "porting/media/zaz_vbi.h"

void VbiCopyProtectionOutput::applyCgmsa(unsigned bits) { ZAZ_VBICopyProtectionCGMSSet(ZAZ_VBICopyProtectionOpen(), bits); }
