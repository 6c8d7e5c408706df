#include "ui_framework_src/UIAppClientFaces.h"

// The control interface hands the client out as a UIAppClient, which is both faces; while the
// receiver builds no UIAppClient there is none to take.
void uiAppClientFaces(IVRAControlInterface&, AnyResourceManagerInterface*& resources, AnyUIAppDisplay*& display) {
    resources = nullptr;
    display = nullptr;
}
