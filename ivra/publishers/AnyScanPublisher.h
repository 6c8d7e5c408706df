// AnyScanPublisher: the face of ScanPublisher that clients receive: registration of an
// AnyScanListener. The interface lives beside the service list, whose application's view
// registers through it.
#ifndef IVRA_PUBLISHERS_ANYSCANPUBLISHER_H
#define IVRA_PUBLISHERS_ANYSCANPUBLISHER_H

#include "slx/servicelist/AnyScanPublisher.h"

#endif
