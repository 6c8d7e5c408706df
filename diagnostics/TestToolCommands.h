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

#include <mutex>
#include <string>

class AnyServiceList;
class IVRAControlTask;
class Service;
class ServiceList;
class SubtitleClient;
class UString;

// Registers the commands in their order; false at the first registration that fails.
bool registerSolvaneTestToolCommands();

// The subtitle client "SUBTOSDON", "SUBTOSDOFF", "UISUBTON" and "UISUBTOFF" show and hide; null
// clears it (the commands then do nothing). The caller keeps it alive until it clears it.
void setTesttoolSubtitleClient(SubtitleClient* client);

namespace testtool {

// The numbers the viewer sees: where the application keeps a service list (registered with the
// control task), the channel numbers it gave its services (those of its free range, 800 and up,
// on a broadcast without logical channel numbers); a service it does not hold, or every service
// without such a list, keeps the broadcast's logical channel number. The list's lock, when one is
// registered, is held for the object's life.
class ViewersNumbers {
public:
    explicit ViewersNumbers(IVRAControlTask* task);
    ~ViewersNumbers();
    ViewersNumbers(const ViewersNumbers&) = delete;
    ViewersNumbers& operator=(const ViewersNumbers&) = delete;

    // The number a service is shown under.
    int number(const Service& service) const;
    // The handle of the application's service numbered so; 0 when it has none.
    int handle(int number) const;
    // Whether the application's list holds the service.
    bool holds(int handle) const;

private:
    AnyServiceList* m_list;
    std::recursive_mutex* m_lock;
};

// The handle a number on the command line names: 999999 and above is a service handle (taken as
// it is); below, the service the viewer sees under that number (ViewersNumbers: the application's
// service of that channel number, else the first service of the list, outside the application's
// list, with that logical channel number), else the number unchanged.
int getServiceHandle(int number);

// The delivery system text of a service's network type bits, first match: "DVB-T/T2", "DVB-T",
// "DVB-T2", "DVB-C", "DVB-S/S2", "DVB-S", "DVB-S2", "analog", "IP", else "<unknown>".
const char* deliverySystemText(unsigned networkType);

// A broadcast text (a service or event name) as the console lines show it: control characters
// and the backslash as \xNN, so that no name can end a line or forge one of its own.
std::string printableText(const UString& text);

// The lines "DUMPSL" writes for a list, one per service in list order, each numbered as the viewer
// sees it.
std::string serviceListDump(const ServiceList& list, const ViewersNumbers& numbers);

}  // namespace testtool

#endif
