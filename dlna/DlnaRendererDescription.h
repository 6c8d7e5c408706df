// DlnaRendererDescription: the texts of the box's media renderer: its device description (per
// identity and UDN), the three fixed service descriptions and the sink protocol list.
#ifndef DLNA_DLNARENDERERDESCRIPTION_H
#define DLNA_DLNARENDERERDESCRIPTION_H

#include "ivra/AnyDlnaStack.h"

#include <string>

namespace DlnaRendererDescription {

// The renderer's usual TCP port.
enum { PORT = 9888 };
// The port the renderer takes when it starts: PORT unless the program set another first (0: a port
// the system chooses on each interface, for a receiver that shares the machine's network with
// others, e.g. the test runs of a PC outside a network namespace of their own). setPort refuses a
// number outside 0-65535 (false) and keeps the port.
int port();
bool setPort(int port);

// The renderer's description directory and file, and the memory files' paths.
extern const char* const kDirectory;
extern const char* const kDescriptionFile;
extern const char* const kDescriptionPath;
extern const char* const kTransportPath;
extern const char* const kConnectionManagerPath;
extern const char* const kRenderingControlPath;
extern const char* const kSinkProtocolPath;

std::string deviceDescription(const IVRADlnaDeviceIdentification& id, const std::string& udn);
const std::string& transportDescription();
const std::string& connectionManagerDescription();
const std::string& renderingControlDescription();
const std::string& sinkProtocolList();
// The sink entries in file order.
const char* const* sinkEntries(int* count);
// "&" then "<" then ">" escaped.
std::string escaped(const std::string& text);

}  // namespace DlnaRendererDescription

#endif
