// The test console's DLNA command, a test station's way into the DLNA stack: the servers and
// renderers it knows, browsing, an item's address, follow-me and the box's renderer.
#ifndef DIAGNOSTICS_DLNACOMMAND_H
#define DIAGNOSTICS_DLNACOMMAND_H

#include <string>

class AnyDlnaStack;

bool registerDlnaCommand();

namespace testtool {

// "servers", "renderers", "browse <server> [object]", "url <object>",
// "follow <renderer> <object> [seconds]", "server start", "server stop"; servers and renderers
// by their number in the last listing (or a renderer by the start of its name), objects by their
// number in the last browse.
void dlnaCommand(AnyDlnaStack* stack, const std::string& arguments);

}  // namespace testtool

#endif
