// The result of an asynchronous DLNA browse, shared through a counted pointer (declared with the
// media objects, whose browse fills it in).
#ifndef IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H
#define IVRA_PUBLISHERS_IVRADLNAASYNCBROWSEPTR_H

#include "ivra/publishers/IVRADlnaMediaObjectPtr.h"

#endif
