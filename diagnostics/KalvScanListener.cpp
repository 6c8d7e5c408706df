#include "diagnostics/KalvScanListener.h"

#include "utilities/os/zidad_os.h"

void KalvScanListener::scanFinished() { m_lastScan.store(static_cast<unsigned>(ZIDAD_Time())); }
