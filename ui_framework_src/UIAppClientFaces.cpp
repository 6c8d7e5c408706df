#include "ui_framework_src/UIAppClientFaces.h"

#include "ivra/IVRAControlInterface.h"
#include "ivra/UIAppClient.h"

// The control interface hands the client out as a UIAppClient, which is both faces; without one
// there is none to take.
void uiAppClientFaces(IVRAControlInterface& control, AnyResourceManagerInterface*& resources, AnyUIAppDisplay*& display) {
    UIAppClient* client = control.getUIAppClient();
    resources = client;
    display = client;
}
