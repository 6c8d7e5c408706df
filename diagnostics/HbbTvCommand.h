// The test-tool command "hbbtv":
//   hbbtv ait                    the current service's AIT as the AIT hub holds it: its PID,
//                                version and state, then one line per application (organisation,
//                                application, control code, transport, location);
//   hbbtv apps                   the running HbbTV application: its ids, type (broadcast-related or
//                                broadband), key set, whether it is shown, and its address;
//   hbbtv select METHOD [CCID]   asks for a channel change as an HbbTV application does (METHOD
//                                and the channel id "ccid:" number are passed on as they are);
//   hbbtv sections               the AIT hub's section buffers lent and not yet given back.
// Lines go out as message lines ("#*").
#ifndef DIAGNOSTICS_HBBTVCOMMAND_H
#define DIAGNOSTICS_HBBTVCOMMAND_H

#include <string>

bool registerHbbTvCommand();

// What "hbbtv select" calls: the HbbTV DVB layer's channel selection (set at start-up by whoever
// creates it; without it "select" answers "not available"). The result is printed as it is.
typedef int (*HbbTvChannelSelector)(int method, int channelId);
void setHbbTvChannelSelector(HbbTvChannelSelector selector);

namespace testtool {

// Runs one "hbbtv" command line (the text after the command name).
void hbbTvCommand(const std::string& arguments);

}  // namespace testtool

#endif
