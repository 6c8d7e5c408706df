// How the UI application finds its resource client's two faces through the control interface.
#ifndef UI_FRAMEWORK_SRC_UIAPPCLIENTFACES_H
#define UI_FRAMEWORK_SRC_UIAPPCLIENTFACES_H

class AnyResourceManagerInterface;
class AnyUIAppDisplay;
class IVRAControlInterface;

// The resource requests and the display of the UI application client that the control interface
// gives; both null while the receiver has no such client (the OSD and display steps then do
// nothing).
void uiAppClientFaces(IVRAControlInterface& control, AnyResourceManagerInterface*& resources, AnyUIAppDisplay*& display);

#endif
