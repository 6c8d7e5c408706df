// The middleware's test console commands (registerSolvaneTestToolCommands): scanning, time,
// standby and reset, service selection, the service list dump and the programme guide commands.
// They act on the set-top root object (solvaneGetGlobalSetTop) and its control task, and do
// nothing without one; the subtitle commands act on the subtitle client start-up hands them
// (setTesttoolSubtitleClient), and do nothing without one.
//
// Output: each message line goes to the debug output without a trace header, after the marker
// "#*" that factory test stations look for; lines said to be written directly carry no marker.
#ifndef DIAGNOSTICS_TESTTOOLCOMMANDS_H
#define DIAGNOSTICS_TESTTOOLCOMMANDS_H

#include <string>

class ServiceList;
class SubtitleClient;
class UString;

// Registers the commands in their order; false at the first registration that fails.
bool registerSolvaneTestToolCommands();

// The subtitle client "SUBTOSDON", "SUBTOSDOFF", "UISUBTON" and "UISUBTOFF" show and hide; null
// clears it (the commands then do nothing). The caller keeps it alive until it clears it.
void setTesttoolSubtitleClient(SubtitleClient* client);

namespace testtool {

// The handle a number on the command line names: 999999 and above is a service handle (taken as
// it is); below, the first service of the list with that logical channel number (its handle),
// else the number unchanged.
int getServiceHandle(int number);

// The delivery system text of a service's network type bits, first match: "DVB-T/T2", "DVB-T",
// "DVB-T2", "DVB-C", "DVB-S/S2", "DVB-S", "DVB-S2", "analog", "IP", else "<unknown>".
const char* deliverySystemText(unsigned networkType);

// A broadcast text (a service or event name) as the console lines show it: control characters
// and the backslash as \xNN, so that no name can end a line or forge one of its own.
std::string printableText(const UString& text);

// The lines "DUMPSL" writes for a list, one per service in list order.
std::string serviceListDump(const ServiceList& list);

}  // namespace testtool

#endif
