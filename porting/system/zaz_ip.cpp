/*
 * Configures network interfaces in the background and reports the outcome to registered handlers.
 * Public calls store a request in an interface's record and signal a semaphore; "NetConfigTask"
 * then copies the record, runs the tools without holding a lock, writes the results back under the
 * data mutex and calls the handlers. "IpMonitorTask" listens to the kernel's link messages and
 * wakes that thread when an interface changes. ZAZ_IPOpen sets up the module and starts both
 * threads, so it comes before requests and registrations. Where both mutexes are needed, the
 * lifecycle mutex is taken before the data mutex.
 */
#include "porting/system/zaz_ip.h"

#include "porting/system/zaz_ip_host.h"

#include "porting/system/zaz_system_command.h"
#include "profile/ProfileAccessors.h"
#include "utilities/ZidadMutex.h"
#include "utilities/os/quolt_root.h"
#include "utilities/os/zidad_debug.h"
#include "utilities/os/zidad_os.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <mutex>
#include <net/if.h>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

// One interface record. The fields are guarded by the module's data mutex; "NetConfigTask"
// works on a copy and writes its results back.
struct ZAZ_IPInterface {
    // Position in the slot table; resetRecord puts it back after clearing the record.
    int index;
    int open;
    int link;
    int up;
    // Forces one report although nothing changed; set when the record is opened and when a test
    // menu callback is registered.
    int notifyPending;
    // 0 once a static or DHCP configuration has been applied. 2 after opening, after the addresses
    // were flushed for a lost link, and after a DHCP run with detection off; a value other than 0
    // makes visitRecord configure the interface again when it has a link.
    int autoIpState;
    ZAZ_IPEventHandler handlers[ZAZ_IP_HANDLERS];
    // The request waiting for "NetConfigTask". There is one place, not a queue, so a newer request
    // replaces one not yet taken.
    int request;
    unsigned requestSerial;  // counts posted requests, so that one posted during a run stays
    // What was carried out last; a static or DHCP request is repeated from here when the interface
    // has a link but no configuration.
    int lastRequest;
    int state;
    // Given to the DHCP client as its time-out: 60 for "eth1", 10 for other names.
    int dhcpTimeout;
    // The info of the last pass, against which the next one is compared to decide whether the
    // handlers are called.
    ZAZ_IPParams info;
    ZAZ_IPParams staticParams;
    char dhcpServerId[ZAZ_IP_NAME_SIZE];
    char dhcpServerHardwareAddress[ZAZ_IP_NAME_SIZE];
    char nisDomain[ZAZ_IP_NAME_SIZE];
    void* userData;
    ZAZ_IPTestMenuCallback testMenu;
    char name[ZAZ_IP_NAME_SIZE];
    unsigned generation;  // changes with every open and close
};

namespace {

using namespace zaz_ip_host;

// Six minutes: the longest time between two passes when nothing signals the semaphore, and so the
// interval at which an idle DHCP lease is checked.
const unsigned kRecheckMs = 360000;
const unsigned kMonitorStartMs = 50;

// The single state of the module. The records can be locked only after ZAZ_IPInit has prepared
// dataMutex, which is why the functions below test initialised before they lock.
struct IpModule {
    std::mutex lifecycle;   // guards initialisation and the threads' start and end
    std::atomic<bool> initialised{false};
    ZIDAD_Semaphore wake = nullptr;
    ZidadMutex dataMutex;    // guards the records
    std::atomic<bool> running{false};
    // While 0, runDhcp does not apply a lease, even one the client has just obtained.
    std::atomic<int> dhcpDetection{1};
    ZIDAD_Thread config = nullptr;
    ZIDAD_Thread monitor = nullptr;
    int monitorStop = -1;  // an event that ends "IpMonitorTask"
    std::atomic<unsigned> monitorWakes{0};
    std::atomic<unsigned> passes{0};
    // The four pauses are in milliseconds and are read at each use, so a change takes effect from
    // the next pause on.
    std::atomic<unsigned> startPause{2000};
    std::atomic<unsigned> requestPause{1500};
    std::atomic<unsigned> handlerPause{500};
    std::atomic<unsigned> dhcpStopPause{300};
    ZAZ_IPInterface slots[ZAZ_IP_SLOTS];
};

// The object is never deleted: threads still running while the process ends keep valid mutexes,
// and a handle, which is the address of a slot, stays a valid address.
IpModule& module() {
    static IpModule* made = new IpModule;
    return *made;
}

void pause(const std::atomic<unsigned>& ms) {
    unsigned value = ms.load();
    if (value > 0) ZIDAD_Sleep(value);
}

// Clears a record for closing or reuse. The generation is saved around the memset and raised by
// one, which tells a visit still working on a copy that its record is no longer the same. The
// structure must stay plain data for the memset to be valid.
void resetRecord(ZAZ_IPInterface& record, int index) {
    unsigned generation = record.generation;
    memset(&record, 0, sizeof record);
    record.index = index;
    record.generation = generation + 1;
}

// Compares addresses without following the handle, so null or a foreign pointer simply gives null.
// A match says nothing about the slot being open; callers test that themselves.
ZAZ_IPInterface* validRecord(IpModule& m, ZAZ_IPHandle record) {
    for (ZAZ_IPInterface& slot : m.slots) {
        if (&slot == record) return &slot;
    }
    return nullptr;
}

// Does nothing while there is no semaphore, that is before initialisation and after shutdown.
void wakeConfigTask(IpModule& m) {
    if (m.wake != nullptr) ZIDAD_SemaphoreSignal(m.wake);
}

// The link of a record: the stored wireless link for "eth1", the carrier of "eth0" otherwise.
int readLink(const ZAZ_IPInterface& record) {
    if (strcmp(record.name, "eth1") == 0) return record.link;
    return readCarrier();
}

void stopLinkLocalClient(ZAZ_IPInterface& work) { zaz_ip_host::stopLinkLocalClient(work.name, work.autoIpState); }

void stopDhcpClient(const char* name) { zaz_ip_host::stopDhcpClient(name, module().dhcpStopPause.load()); }

// The DHCP server still serves this interface (the check tool's verdict).
bool dhcpServerAnswers(const ZAZ_IPInterface& work) {
    return zaz_ip_host::dhcpServerAnswers(work.dhcpServerId, work.dhcpServerHardwareAddress, work.name);
}

// ---- Requests --------------------------------------------------------------------------------

void runStatic(ZAZ_IPInterface& work) {
    // Works on visitRecord's copy, so no lock is held while the tools run. The link-local client
    // goes first, before the static address is set.
    stopLinkLocalClient(work);
    // The up flag is read back from the kernel after the attempt instead of being assumed from
    // bringUp's result.
    if (!work.up && bringUp(work.name)) work.up = queryUpFlag(work.name);
    if (work.up && work.link && work.staticParams.ipAddress[0] != '\0') {
        if (applyConfiguration(work.name, work.staticParams)) {
            work.state = ZAZ_IP_STATE_STATIC;
            work.autoIpState = 0;
        } else {
            // With the static request remembered as the last one, visitRecord can try it again on
            // a later pass.
            work.state = ZAZ_IP_STATE_NONE;
        }
    } else {
        IP_ERROR("Error. interface status(%d) link status(%d)\n ip: %s\n", work.up, work.link,
                 work.staticParams.ipAddress);
    }
}

// Obtains a lease and applies it to the interface. The run counts as configured only when the
// client ended with 0, detection is on, the lease can be read and has an address, and applying it
// succeeded; otherwise the state ends as ZAZ_IP_STATE_NONE.
void runDhcp(ZAZ_IPInterface& work) {
    IpModule& m = module();
    stopLinkLocalClient(work);
    if (!work.up && bringUp(work.name)) work.up = queryUpFlag(work.name);
    // Stays -1 when the client is not run, so the test for 0 below also covers an interface that
    // is down, has no link or may not be changed.
    int status = -1;
    // The DHCP client sets the interface's addresses: it runs only on the box's own network.
    if (work.up && work.link && changeAllowed()) {
        status = runTool({"dhcpcd", "-t", std::to_string(work.dhcpTimeout), "-L", quoltRootPath("/tmp"), "-c",
                          quoltRootPath("/etc/dhcpcd.sh"), "-T", work.name, "-h", dhcpHostName()});
    }
    // Done on every path, whether or not the client was started here, and before its lease is
    // read.
    stopDhcpClient(work.name);
    bool configured = false;
    if (status == 0 && m.dhcpDetection.load() != 0) {
        DhcpLease lease;
        if (readDhcpInfo(work.name, lease)) {
            // The server's identity is kept in the record because dhcpServerAnswers needs it on
            // later passes to check the lease.
            copyText(work.dhcpServerId, sizeof work.dhcpServerId, lease.serverId.c_str());
            copyText(work.dhcpServerHardwareAddress, sizeof work.dhcpServerHardwareAddress,
                     lease.serverHardwareAddress.c_str());
            copyText(work.nisDomain, sizeof work.nisDomain, lease.nisDomain.c_str());
            // A lease with an empty address fails here without applyConfiguration being called.
            configured = lease.params.ipAddress[0] != '\0' && applyConfiguration(work.name, lease.params);
        }
        if (configured) {
            work.state = ZAZ_IP_STATE_DHCP;
            work.autoIpState = 0;
        } else {
            IP_ERROR("Can not set IP configurations. Running avai");
        }
    } else if (m.dhcpDetection.load() == 0) {
        work.autoIpState = 2;
    }
    // Without a lease in place the interface is not configured by DHCP.
    if (!configured) work.state = ZAZ_IP_STATE_NONE;
}

// Only the addresses are removed; the interface itself is not taken down. If it was down already,
// no state is chosen here and visitRecord sets ZAZ_IP_STATE_DOWN afterwards.
void runLinkDown(ZAZ_IPInterface& work) {
    stopLinkLocalClient(work);
    if (work.up) work.state = flushAddresses(work.name) ? ZAZ_IP_STATE_DOWN : ZAZ_IP_STATE_NONE;
}

// Raises the interface without giving it an address. As the last request is then neither static
// nor DHCP, later passes do not configure the interface by themselves: the caller has to post one
// of those.
void runLinkUp(ZAZ_IPInterface& work) {
    if (work.up) return;
    if (bringUp(work.name)) work.up = queryUpFlag(work.name);
    work.state = ZAZ_IP_STATE_NONE;
}

// ---- "NetConfigTask" -------------------------------------------------------------------------

// The info record handed to the handlers, built from the record's state and the kernel.
ZAZ_IPParams buildInfo(const ZAZ_IPInterface& work) {
    // Cleared first, so that without a link the report holds empty addresses along with the link,
    // the state and the name.
    ZAZ_IPParams info;
    memset(&info, 0, sizeof info);
    info.link = work.link;
    info.state = work.state;
    if (work.link) {
        DhcpLease lease;
        // The lease file is consulted for a DHCP state only; in other states old lease data must
        // not reach the report.
        bool leased = work.state == ZAZ_IP_STATE_DHCP && readDhcpInfo(work.name, lease);
        if (leased && work.autoIpState == 0) copyText(info.gateway, sizeof info.gateway, lease.params.gateway);
        else if (work.state == ZAZ_IP_STATE_STATIC)
            copyText(info.gateway, sizeof info.gateway, work.staticParams.gateway);
        // Under DHCP the name servers come from the lease, and stay empty when it cannot be read.
        // In other states they are the ones the system is using.
        if (work.state == ZAZ_IP_STATE_DHCP) {
            if (leased) {
                copyText(info.nameServer1, sizeof info.nameServer1, lease.params.nameServer1);
                copyText(info.nameServer2, sizeof info.nameServer2, lease.params.nameServer2);
            }
        } else {
            readNameServers(info);
        }
        // The addresses are asked from the kernel, so the handlers hear what is set and not what
        // was requested.
        readKernelAddresses(work.name, info);
    }
    copyText(info.interfaceName, sizeof info.interfaceName, work.name);
    return info;
}

// Applies again the name servers and default route of another open interface configured by
// DHCP, when this one lost its configuration.
void restoreOtherRoute(IpModule& m, int index) {
    // A copy is taken under the lock, since the route and name server changes below run without
    // it. The first matching slot in table order wins.
    ZAZ_IPParams other;
    bool found = false;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (int i = 0; i < ZAZ_IP_SLOTS && !found; ++i) {
            const ZAZ_IPInterface& slot = m.slots[i];
            if (i != index && slot.open && slot.link && slot.state == ZAZ_IP_STATE_DHCP) {
                other = slot.info;
                found = true;
            }
        }
    }
    // found has to be tested first: other is filled only when a slot matched.
    if (!found || other.gateway[0] == '\0') return;
    // The name servers are replaced only once the route is in place and when there is a first one
    // to write.
    if (setDefaultRoute(other.gateway) && other.nameServer1[0] != '\0') {
        writeNameServers(other.nameServer1, other.nameServer2);
    }
}

// Calls the handlers (and the test menu's callback) with the info, one slot after the other.
void notifyHandlers(const ZAZ_IPEventHandler (&handlers)[ZAZ_IP_HANDLERS], ZAZ_IPTestMenuCallback testMenu,
                    void* userData, const ZAZ_IPParams& info) {
    // Runs without the data mutex, so a handler may call back into this module. The pause and the
    // test menu call happen for empty slots too: one report calls the test menu ZAZ_IP_HANDLERS
    // times.
    for (ZAZ_IPEventHandler handler : handlers) {
        pause(module().handlerPause);
        if (testMenu != nullptr) testMenu(&info);
        if (handler != nullptr) handler(userData, &info);
    }
}

// Only these three values make a change. A new gateway or name server with the same address, link
// and state does not reach the handlers by itself.
bool sameInfo(const ZAZ_IPParams& a, const ZAZ_IPParams& b) {
    return a.link == b.link && a.state == b.state && strcmp(a.ipAddress, b.ipAddress) == 0;
}

// One visit of an interface record: its link, the pending or repeated request, the state upkeep
// and the report to the handlers.
void visitRecord(IpModule& m, int index) {
    // Everything slow happens on this copy. The record may be changed, closed or reopened
    // meanwhile, which the write-back at the end has to allow for.
    ZAZ_IPInterface work;
    {
        ZidadMutexLock hold(m.dataMutex);
        if (!m.slots[index].open) return;
        work = m.slots[index];
    }
    // Taken with the copy, so that the write-back can tell this request from one posted during the
    // run.
    const unsigned postedSerial = work.requestSerial;
    const int posted = work.request;

    work.up = queryUpFlag(work.name);
    work.link = readLink(work);
    // A lost link on an interface that is up. For example, DHCP-configured "eth0" loses its cable:
    // the addresses are flushed and the auto-IP state becomes 2, while the state stays DHCP. When
    // the cable returns, the checks below see DHCP with a value other than 0 and request a new
    // lease.
    if (work.up && !work.link) {
        flushAddresses(work.name);
        work.autoIpState = 2;
    }

    int request = posted;
    bool reportOnly = false;  // nothing to carry out: the test menu hears of a pending notice
    // Upkeep applies only when nobody asked for anything and there is a link to configure.
    if (request == ZAZ_IP_REQUEST_NONE && work.link) {
        if (work.state == ZAZ_IP_STATE_DHCP) {
            // The auto-IP state is tested first, so the server check runs only for a configuration
            // believed to be in place.
            if (work.autoIpState != 0 || !dhcpServerAnswers(work)) request = ZAZ_IP_REQUEST_DHCP;
            else reportOnly = true;
        } else if (work.state == ZAZ_IP_STATE_STATIC) {
            // No lease to check: the static configuration is applied again once its addresses
            // were flushed (a lost link sets the auto-IP state to 2).
            if (work.autoIpState != 0) request = ZAZ_IP_REQUEST_STATIC;
            else reportOnly = true;
        } else if (work.state < ZAZ_IP_STATE_DHCP &&
                   (work.lastRequest == ZAZ_IP_REQUEST_STATIC || work.lastRequest == ZAZ_IP_REQUEST_DHCP)) {
            request = work.lastRequest;
        }
    }

    if (request != ZAZ_IP_REQUEST_NONE) {
        // Compared with a cleared record, the result of a request on an interface with a link
        // always counts as a change, since the cleared link is 0. The handlers therefore hear of
        // it even when the address is the same as before.
        memset(&work.info, 0, sizeof work.info);
        // A provisional value: the run functions replace it where they reach a result, and the
        // checks after the run adjust it.
        work.state = request;
        switch (request) {
        case ZAZ_IP_REQUEST_STATIC: runStatic(work); break;
        case ZAZ_IP_REQUEST_DHCP: runDhcp(work); break;
        case ZAZ_IP_REQUEST_LINK_DOWN: runLinkDown(work); break;
        case ZAZ_IP_REQUEST_LINK_UP: runLinkUp(work); break;
        default: IP_ERROR("Unexpected request type (%d)\n", request); break;
        }
        work.lastRequest = request;
        pause(m.requestPause);
        // A link taken down on request stays down (state 1, what the middleware reads as disabled)
        // until another request; otherwise a down state on an interface that is up and has its
        // link is no state at all.
        if (work.state == ZAZ_IP_STATE_DOWN && work.up && work.link && work.lastRequest != ZAZ_IP_REQUEST_LINK_DOWN) {
            work.state = ZAZ_IP_STATE_NONE;
        }
        // Covers a link-down request whose flush failed: without a link the interface still counts
        // as taken down.
        if (work.state == ZAZ_IP_STATE_NONE && !work.link && work.lastRequest == ZAZ_IP_REQUEST_LINK_DOWN) {
            work.state = ZAZ_IP_STATE_DOWN;
        }
        // Comes last because an interface that is not up is reported as down whatever the request
        // achieved.
        if (!work.up) work.state = ZAZ_IP_STATE_DOWN;
    }

    // With nothing to carry out the stored info is kept as it is, sparing the lease and kernel
    // queries of buildInfo.
    ZAZ_IPParams info = work.info;
    bool changed = false;
    if (!reportOnly) {
        info = buildInfo(work);
        changed = !sameInfo(info, work.info);
        if (changed && work.state != ZAZ_IP_STATE_DHCP && work.state != ZAZ_IP_STATE_STATIC) {
            restoreOtherRoute(m, index);
        }
    }

    // Filled under the lock and used after it is released, so that no callback runs while the data
    // mutex is held.
    ZAZ_IPEventHandler handlers[ZAZ_IP_HANDLERS] = {};
    ZAZ_IPTestMenuCallback testMenu = nullptr;
    void* userData = nullptr;
    bool notify = false;
    {
        ZidadMutexLock hold(m.dataMutex);
        ZAZ_IPInterface& slot = m.slots[index];
        // The record was closed, or closed and reopened, during the run. A copy of generation 5
        // meets 6 after the close and 7 after the reopening, so the old results never reach the
        // new record.
        if (!slot.open || slot.generation != work.generation) return;
        slot.up = work.up;
        // The link of "eth1" belongs to ZAZ_SetWiFiLinkStatus, which may have set it during the
        // run; writing the copy back would undo that.
        if (strcmp(slot.name, "eth1") != 0) slot.link = work.link;
        slot.autoIpState = work.autoIpState;
        slot.lastRequest = work.lastRequest;
        slot.state = work.state;
        slot.info = info;
        copyText(slot.dhcpServerId, sizeof slot.dhcpServerId, work.dhcpServerId);
        copyText(slot.dhcpServerHardwareAddress, sizeof slot.dhcpServerHardwareAddress,
                 work.dhcpServerHardwareAddress);
        copyText(slot.nisDomain, sizeof slot.nisDomain, work.nisDomain);
        // If serial 3 was copied and another request raised it to 4 during the run, the request
        // stays in the record, and the signal sent with it brings a further pass.
        if (posted != ZAZ_IP_REQUEST_NONE && slot.requestSerial == postedSerial) slot.request = ZAZ_IP_REQUEST_NONE;
        if (reportOnly) {
            // Nothing to report to the handlers: only a pending notice goes to the test menu.
            if (slot.notifyPending) testMenu = slot.testMenu;
            slot.notifyPending = 0;
        } else {
            // A pending notice goes out even when the info is unchanged, which gives a newly
            // opened interface its first report.
            notify = changed || slot.notifyPending;
            if (notify) {
                slot.notifyPending = 0;
                memcpy(handlers, slot.handlers, sizeof handlers);
                userData = slot.userData;
                testMenu = slot.testMenu;
            }
        }
    }
    if (reportOnly) {
        if (testMenu != nullptr) testMenu(&info);
    } else if (notify) {
        notifyHandlers(handlers, testMenu, userData, info);
    }
}

// The worker thread: it prepares the network once, then makes a pass over the records at each
// signal or time-out until running is cleared.
void NetConfigTask(void*) {
    IpModule& m = module();
    // The box's network start script runs only on the box's own network.
    if (changeAllowed()) runTool({"net-start"});
    pause(m.startPause);
    // The names are copied so that bringUp runs without the lock. Interfaces opened after this
    // point are brought up by their first request instead.
    std::vector<std::string> names;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (const ZAZ_IPInterface& slot : m.slots) {
            if (slot.open) names.push_back(slot.name);
        }
    }
    for (const std::string& name : names) bringUp(name.c_str());
    for (;;) {
        // The result is not looked at, because a signal and a time-out both lead to the same pass.
        ZIDAD_SemaphoreWaitTimeout(m.wake, kRecheckMs);
        // Whoever ends the thread clears running first and signals second, so the wake-up finds
        // the flag already false.
        if (!m.running.load()) break;
        // A pass starts at the first record with a link-down request. With one in slot 1, slot 0
        // is left out of this pass and waits for the next.
        int first = 0;
        {
            ZidadMutexLock hold(m.dataMutex);
            for (int i = 0; i < ZAZ_IP_SLOTS; ++i) {
                if (m.slots[i].open && m.slots[i].request == ZAZ_IP_REQUEST_LINK_DOWN) {
                    first = i;
                    break;
                }
            }
        }
        // running is tested before each record too, so a stop does not have to wait for the rest
        // of the table.
        for (int i = first; i < ZAZ_IP_SLOTS && m.running.load(); ++i) visitRecord(m, i);
        ++m.passes;
    }
}

// ---- "IpMonitorTask" -------------------------------------------------------------------------

// One link message of the routing socket: wakes "NetConfigTask" when the interface's up or
// running flag differs from what its record holds.
void linkMessage(IpModule& m, const nlmsghdr* header) {
    // The attributes follow the fixed part of the message, and the interface name is one of them.
    const ifinfomsg* link = static_cast<const ifinfomsg*>(NLMSG_DATA(header));
    // The bytes left for attributes. A message of 1000 bytes leaves 968 after the 16-byte header
    // and the 16-byte ifinfomsg; a negative result means the message is too short to hold them.
    int length = static_cast<int>(header->nlmsg_len) - static_cast<int>(NLMSG_LENGTH(sizeof *link));
    if (length < 0) return;
    const char* name = nullptr;
    for (const rtattr* attribute = IFLA_RTA(link); RTA_OK(attribute, length); attribute = RTA_NEXT(attribute, length)) {
        if (attribute->rta_type == IFLA_IFNAME) name = static_cast<const char*>(RTA_DATA(attribute));
    }
    if (name == nullptr) return;
    int up = (link->ifi_flags & IFF_UP) != 0 ? 1 : 0;
    int running = (link->ifi_flags & IFF_RUNNING) != 0 ? 1 : 0;
    bool wake = false;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (ZAZ_IPInterface& slot : m.slots) {
            if (!slot.open || strncmp(slot.name, name, IFNAMSIZ) != 0) continue;
            if (slot.up != up) {
                // The new flag is stored at once, so a repeated message with the same flag does
                // not wake the worker again on its account.
                slot.up = up;
                wake = true;
            } else if (slot.link != running) {
                // The link is compared but not stored: the worker reads it itself and decides what
                // follows.
                wake = true;
            }
            // Open records have different names, as ZAZ_IPOpen hands out the existing one for a
            // name already open, so no other slot can match.
            break;
        }
    }
    if (wake) {
        ++m.monitorWakes;
        wakeConfigTask(m);
    }
}

// Blocks on the routing socket and the stop event together. It outlives the closing of the last
// interface; only zaz_ip_shutdown, or a failure of the socket, ends it.
void IpMonitorTask(void* argument) {
    IpModule& m = module();
    // The descriptor travels inside the pointer argument. It is negative when no event could be
    // created, and the thread then polls the socket alone.
    int stop = static_cast<int>(reinterpret_cast<intptr_t>(argument));
    int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        IP_ERROR("couldn't open NETLINK_ROUTE socket");
        return;
    }
    sockaddr_nl local;
    memset(&local, 0, sizeof local);
    local.nl_family = AF_NETLINK;
    // Address changes are subscribed to as well, but the loop below acts on link messages only.
    local.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR;
    if (bind(fd, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        IP_ERROR("couldn't bind");
        close(fd);
        return;
    }
    std::vector<char> buffer(4096);
    for (;;) {
        pollfd waits[2] = {{fd, POLLIN, 0}, {stop, POLLIN, 0}};
        int ready = poll(waits, stop >= 0 ? 2 : 1, -1);
        if (ready < 0 && errno == EINTR) continue;
        // The stop event is looked at before the socket, so pending messages do not delay the end.
        if (ready < 0 || (stop >= 0 && (waits[1].revents & POLLIN) != 0)) break;
        ssize_t count = recv(fd, buffer.data(), buffer.size(), 0);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 && errno == ENOBUFS) continue;  // messages were lost; the next ones still count
        if (count <= 0) break;
        int left = static_cast<int>(count);
        // One receive can deliver several messages; NLMSG_NEXT advances to the next and lowers
        // left by the size of the one passed.
        for (const nlmsghdr* header = reinterpret_cast<const nlmsghdr*>(buffer.data()); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE) break;
            if (header->nlmsg_type == RTM_NEWLINK || header->nlmsg_type == RTM_DELLINK) linkMessage(m, header);
        }
    }
    close(fd);
}

// ---- Threads ----------------------------------------------------------------------------------

bool threadAlive(ZIDAD_Thread thread) { return thread != nullptr && !ZIDAD_ThreadHasFinished(thread); }

// Starts the two threads where they are not running; false when one cannot start.
bool startThreads(IpModule& m) {
    // The caller holds the lifecycle mutex. A false running means that the last interface was
    // closed and the old thread was told to end, so it is replaced even if it has not finished
    // yet.
    if (!threadAlive(m.config) || !m.running.load()) {
        if (m.config != nullptr) ZIDAD_ThreadDelete(m.config);
        // Set after the old thread is deleted and before the new one starts, because NetConfigTask
        // leaves its loop as soon as it reads false.
        m.running = true;
        m.config = ZIDAD_ThreadCreate(NetConfigTask, nullptr, 8192, 1, "NetConfigTask");
        if (m.config == nullptr) return false;
        // Its first pass visits every record at once.
        wakeConfigTask(m);
    }
    if (!threadAlive(m.monitor)) {
        if (m.monitor != nullptr) ZIDAD_ThreadDelete(m.monitor);
        // Created once and kept for a later restart of the monitor; zaz_ip_shutdown closes it.
        if (m.monitorStop < 0) m.monitorStop = eventfd(0, EFD_CLOEXEC);
        m.monitor = ZIDAD_ThreadCreate(IpMonitorTask, reinterpret_cast<void*>(static_cast<intptr_t>(m.monitorStop)),
                                       8192, 1, "IpMonitorTask");
        if (m.monitor == nullptr) return false;
        // Gives the new thread time to open and bind its socket before ZAZ_IPOpen returns, so that
        // early link changes are less likely to be missed.
        ZIDAD_Sleep(kMonitorStartMs);
    }
    return true;
}

// The way every request reaches the worker. 1 means only that it was stored: the outcome comes
// later through the handlers. Raising the serial together with the request, under one lock, is
// what keeps it from being cleared by a run already under way.
int postRequest(ZAZ_IPHandle record, int request) {
    IpModule& m = module();
    {
        ZidadMutexLock hold(m.dataMutex);
        ZAZ_IPInterface* slot = validRecord(m, record);
        if (slot == nullptr || !slot->open) return 0;
        slot->request = request;
        ++slot->requestSerial;
    }
    wakeConfigTask(m);
    return 1;
}

// The answer holds only for the moment of the call, as the lock is released on return. Callers
// that go on to use the record lock again.
bool isOpenRecord(IpModule& m, ZAZ_IPHandle record) {
    if (!m.initialised) return false;
    ZidadMutexLock hold(m.dataMutex);
    ZAZ_IPInterface* slot = validRecord(m, record);
    return slot != nullptr && slot->open;
}

// Returns a copy that can be used without the lock. An empty string stands for a closed or unknown
// record, which is unambiguous because ZAZ_IPOpen refuses empty names.
std::string recordName(IpModule& m, ZAZ_IPHandle record) {
    if (!m.initialised) return std::string();
    ZidadMutexLock hold(m.dataMutex);
    ZAZ_IPInterface* slot = validRecord(m, record);
    return slot != nullptr && slot->open ? std::string(slot->name) : std::string();
}

}  // namespace

// Returns 1 only for the call that did the work, and 0 both when already initialised and on
// failure. ZAZ_IPOpen therefore looks at the initialised flag and not at this result.
int ZAZ_IPInit(void) {
    IpModule& m = module();
    if (m.initialised) return 0;
    // No lock is taken: the data mutex is prepared further down, and the threads start later.
    for (int i = 0; i < ZAZ_IP_SLOTS; ++i) resetRecord(m.slots[i], i);
    if (m.wake == nullptr) m.wake = ZIDAD_SemaphoreCreate(0);
    if (m.wake == nullptr) {
        IP_ERROR("Unable to create semaphore.");
        return 0;
    }
    if (!m.dataMutex.initialise()) {
        IP_ERROR("Unable to create mutex.");
        return 0;
    }
    if (!zaz_ip_host::initialise()) {
        IP_ERROR("Unable to create method mutex.");
        return 0;
    }
    m.dhcpDetection = 1;
    m.running = true;
    // Set last, since other calls take this flag as leave to use the mutex and the records.
    m.initialised = true;
    return 1;
}

// Returns the existing handle when the name is already open. Openings are not counted, so a single
// ZAZ_IPClose closes the interface for every holder. A non-null userData replaces the earlier one;
// null leaves it.
ZAZ_IPHandle ZAZ_IPOpen(const char* name, void* userData) {
    if (name == nullptr || name[0] == '\0') {
        IP_ERROR("Inappropriate params");
        return nullptr;
    }
    IpModule& m = module();
    std::lock_guard<std::mutex> life(m.lifecycle);
    ZAZ_IPInit();
    if (!m.initialised) {
        IP_ERROR("Failed to open interface.");
        return nullptr;
    }
    ZAZ_IPInterface* record = nullptr;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (ZAZ_IPInterface& slot : m.slots) {
            if (slot.open && strncmp(slot.name, name, ZAZ_IP_NAME_SIZE) == 0) {
                record = &slot;
                break;
            }
        }
        if (record == nullptr) {
            for (ZAZ_IPInterface& slot : m.slots) {
                if (slot.open) continue;
                // Removes what the previous user of the slot left behind, handlers and test menu
                // callback included.
                resetRecord(slot, slot.index);
                slot.open = 1;
                copyText(slot.name, sizeof slot.name, name);
                slot.notifyPending = 1;
                slot.autoIpState = 2;
                slot.dhcpTimeout = strcmp(name, "eth1") == 0 ? 60 : 10;
                // Needs the name copied above, since readLink chooses its source by it. For "eth1"
                // this gives 0 until ZAZ_SetWiFiLinkStatus reports a link.
                slot.link = readLink(slot);
                record = &slot;
                break;
            }
        }
        if (record != nullptr && userData != nullptr) record->userData = userData;
    }
    if (record == nullptr || !startThreads(m)) {
        IP_ERROR("Failed to open interface.");
        return nullptr;
    }
    return record;
}

// Removes the interface's addresses and frees its slot; handlers are dropped with the record and
// get no final report. 0 for a handle that is not open.
int ZAZ_IPClose(ZAZ_IPHandle record) {
    IpModule& m = module();
    std::lock_guard<std::mutex> life(m.lifecycle);
    std::string name = recordName(m, record);
    if (name.empty()) return 0;
    flushAddresses(name.c_str());
    bool anyOpen = false;
    {
        ZidadMutexLock hold(m.dataMutex);
        ZAZ_IPInterface* slot = validRecord(m, record);
        // The raised generation makes a visit in progress throw its results away.
        if (slot != nullptr) resetRecord(*slot, slot->index);
        for (const ZAZ_IPInterface& other : m.slots) anyOpen = anyOpen || other.open;
    }
    // Closing the last interface ends "NetConfigTask" only. The thread object is deleted at the
    // next open or at shutdown.
    if (!anyOpen) {
        m.running = false;
        wakeConfigTask(m);
    }
    return 1;
}

// Registering the same handler twice takes one slot and succeeds both times. The handler is called
// with the userData given to ZAZ_IPOpen, which is shared by the handlers of the record.
int ZAZ_IPReg(ZAZ_IPHandle record, ZAZ_IPEventHandler handler) {
    if (record == nullptr || handler == nullptr) {
        IP_ERROR("Inappropriate handler params");
        return 0;
    }
    IpModule& m = module();
    if (!isOpenRecord(m, record)) {
        IP_ERROR("Error!\n.");
        return 0;
    }
    ZidadMutexLock hold(m.dataMutex);
    // Cannot be null here: the handle was matched above, and the match depends on its address
    // alone.
    ZAZ_IPInterface* slot = validRecord(m, record);
    for (ZAZ_IPEventHandler present : slot->handlers) {
        if (present == handler) return 1;
    }
    // Takes the first gap, since removing a handler leaves its slot empty without moving the
    // others.
    for (ZAZ_IPEventHandler& free : slot->handlers) {
        if (free == nullptr) {
            free = handler;
            return 1;
        }
    }
    IP_ERROR("No free handler slot for the handler\n");
    return 0;
}

// Also succeeds when the handler was not registered or the module is not initialised: in either
// case it is not registered afterwards.
int ZAZ_IPDereg(ZAZ_IPHandle record, ZAZ_IPEventHandler handler) {
    if (record == nullptr || handler == nullptr) {
        IP_ERROR("Invalid arguments.");
        return 0;
    }
    IpModule& m = module();
    if (!m.initialised) return 1;
    ZidadMutexLock hold(m.dataMutex);
    ZAZ_IPInterface* slot = validRecord(m, record);
    if (slot == nullptr) return 1;
    for (ZAZ_IPEventHandler& present : slot->handlers) {
        if (present == handler) present = nullptr;
    }
    return 1;
}

// The parameters are copied before the request is posted, so the worker finds them in the record
// when it sees the request, and the caller may reuse its structure at once.
int ZAZ_IPStatic(ZAZ_IPHandle record, const ZAZ_IPParams* params) {
    IpModule& m = module();
    if (params == nullptr) {
        IP_ERROR("Inappropriate ZAZ_IPParams params");
        return 0;
    }
    if (!isOpenRecord(m, record)) return 0;
    {
        ZidadMutexLock hold(m.dataMutex);
        validRecord(m, record)->staticParams = *params;
    }
    return postRequest(record, ZAZ_IP_REQUEST_STATIC);
}

int ZAZ_IPDynamic(ZAZ_IPHandle record) {
    if (!isOpenRecord(module(), record)) return 0;
    return postRequest(record, ZAZ_IP_REQUEST_DHCP);
}

// The parameters are ignored; the call is a plain DHCP request.
int ZAZ_IPDynamicWithParams(ZAZ_IPHandle record, const ZAZ_IPParams* params) { return ZAZ_IPDynamic(record); }

int ZAZ_IPBringLinkDown(ZAZ_IPHandle record) {
    if (!isOpenRecord(module(), record)) return 0;
    return postRequest(record, ZAZ_IP_REQUEST_LINK_DOWN);
}

int ZAZ_IPBringLinkUp(ZAZ_IPHandle record) {
    if (!isOpenRecord(module(), record)) return 0;
    return postRequest(record, ZAZ_IP_REQUEST_LINK_UP);
}

// Reads the link anew and stores it in the record. For "eth1" that is the value last given to
// ZAZ_SetWiFiLinkStatus.
int ZAZ_IPIsDeviceAlive(ZAZ_IPHandle record) {
    IpModule& m = module();
    if (!isOpenRecord(m, record)) return 0;
    ZidadMutexLock hold(m.dataMutex);
    ZAZ_IPInterface* slot = validRecord(m, record);
    slot->link = readLink(*slot);
    return slot->link;
}

// Has an effect on "eth1" only, whose link this module does not read from the carrier. Any status
// other than 0 is stored as 1, and the worker is woken to act on it.
void ZAZ_SetWiFiLinkStatus(ZAZ_IPHandle record, int status) {
    IpModule& m = module();
    if (!isOpenRecord(m, record)) return;
    {
        ZidadMutexLock hold(m.dataMutex);
        ZAZ_IPInterface* slot = validRecord(m, record);
        if (strcmp(slot->name, "eth1") != 0) return;
        slot->link = status != 0 ? 1 : 0;
    }
    wakeConfigTask(m);
}

// text must have room for ZAZ_IP_MAC_TEXT_SIZE characters; the address takes 17, six pairs of
// digits and five colons, plus the terminator. When the kernel gives no address the text is empty
// and the result is still 1.
int ZAZ_IPGetMACAddress(ZAZ_IPHandle record, char* text) {
    std::string name = recordName(module(), record);
    ifreq request;
    if (text == nullptr || !prepareRequest(name.c_str(), &request)) {
        IP_ERROR("Inappropriate interface name");
        return 0;
    }
    // The socket carries no traffic; it only gives the ioctl a descriptor to work on.
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        IP_ERROR("Cannot open socket! error = %d\n", errno);
        return 0;
    }
    text[0] = '\0';
    if (ioctl(fd, SIOCGIFHWADDR, &request) == 0) {
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(request.ifr_hwaddr.sa_data);
        snprintf(text, ZAZ_IP_MAC_TEXT_SIZE, "%02x:%02x:%02x:%02x:%02x:%02x", bytes[0], bytes[1], bytes[2], bytes[3],
                 bytes[4], bytes[5]);
    }
    close(fd);
    return 1;
}

// Answers for whichever interface is open in the first slot.
int zaz_ip_GetMacAddress(char* text) { return ZAZ_IPGetMACAddress(&module().slots[0], text); }

int ZAZ_IPIsLinkUp(void) {
    IpModule& m = module();
    if (!m.initialised) return 0;
    ZidadMutexLock hold(m.dataMutex);
    for (const ZAZ_IPInterface& slot : m.slots) {
        if (slot.open && readLink(slot)) return 1;
    }
    return 0;
}

// Asks the kernel directly, so it works without initialisation and for interfaces that were not
// opened here.
int ZAZ_IPIsInterfaceEnabled(void) { return queryUpFlag("eth0") || queryUpFlag("eth1") ? 1 : 0; }

// 1 when a single interface is up, has a link and has an address all at once; these conditions
// spread over two interfaces do not count. The records are copied so that the queries run without
// the lock.
int ZAZ_IPIsIPSet(void) {
    IpModule& m = module();
    if (!m.initialised) return 0;
    std::vector<ZAZ_IPInterface> candidates;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (const ZAZ_IPInterface& slot : m.slots) {
            if (slot.open && (strcmp(slot.name, "eth0") == 0 || strcmp(slot.name, "eth1") == 0)) {
                candidates.push_back(slot);
            }
        }
    }
    for (const ZAZ_IPInterface& slot : candidates) {
        char address[ZAZ_IP_ADDRESS_SIZE];
        if (queryUpFlag(slot.name) && readLink(slot) && queryAddress(slot.name, address)) return 1;
    }
    return 0;
}

void setDHCPDetectionState(int state) {
    IpModule& m = module();
    // Stored before the client is stopped, so that runDhcp finds 0 when its client ends and does
    // not apply the lease. A value set before initialisation does not last, as ZAZ_IPInit sets 1.
    m.dhcpDetection = state;
    if (state != 0 || !m.initialised) return;
    std::string name;
    {
        ZidadMutexLock hold(m.dataMutex);
        if (m.slots[0].open) name = m.slots[0].name;
    }
    if (!name.empty()) stopDhcpClient(name.c_str());
}

// The pending notice makes the next pass hand the callback the current info, even if nothing has
// changed. An unknown or closed name is ignored.
void zazTestMenuRegister(const char* name, ZAZ_IPTestMenuCallback callback) {
    IpModule& m = module();
    if (name == nullptr || !m.initialised) return;
    bool found = false;
    {
        ZidadMutexLock hold(m.dataMutex);
        for (ZAZ_IPInterface& slot : m.slots) {
            if (slot.open && strncmp(slot.name, name, ZAZ_IP_NAME_SIZE) == 0) {
                slot.testMenu = callback;
                slot.notifyPending = 1;
                found = true;
            }
        }
    }
    if (found) wakeConfigTask(m);
}

void zazTestMenuDeregister(void) {
    IpModule& m = module();
    if (!m.initialised) return;
    ZidadMutexLock hold(m.dataMutex);
    for (ZAZ_IPInterface& slot : m.slots) slot.testMenu = nullptr;
}

void ZAZ_SetHttpProxy(const char* proxy) {}

// All values are in milliseconds; 0 skips the pause.
void zaz_ip_set_pauses(unsigned startMs, unsigned requestMs, unsigned handlerMs, unsigned dhcpStopMs) {
    IpModule& m = module();
    m.startPause = startMs;
    m.requestPause = requestMs;
    m.handlerPause = handlerMs;
    m.dhcpStopPause = dhcpStopMs;
}

// Stops the threads and returns the module to its state before ZAZ_IPInit, so that a later
// ZAZ_IPOpen sets it up again. Pauses set earlier are kept.
void zaz_ip_shutdown(void) {
    IpModule& m = module();
    std::lock_guard<std::mutex> life(m.lifecycle);
    if (m.initialised) {
        std::vector<std::string> names;
        {
            ZidadMutexLock hold(m.dataMutex);
            for (ZAZ_IPInterface& slot : m.slots) {
                if (slot.open) names.push_back(slot.name);
            }
        }
        for (const std::string& name : names) flushAddresses(name.c_str());
        // Released at the end of this block, before the threads are deleted: a worker in the
        // middle of a visit needs the mutex to finish.
        ZidadMutexLock hold(m.dataMutex);
        for (int i = 0; i < ZAZ_IP_SLOTS; ++i) resetRecord(m.slots[i], i);
    }
    m.running = false;
    // Frees the worker from its wait, which could otherwise last up to six minutes.
    wakeConfigTask(m);
    if (m.config != nullptr) ZIDAD_ThreadDelete(m.config);
    m.config = nullptr;
    if (m.monitor != nullptr) {
        // An event descriptor accepts writes of eight bytes, hence the 64-bit type.
        uint64_t one = 1;
        if (write(m.monitorStop, &one, sizeof one) != sizeof one) IP_ERROR("Cannot stop the link monitor\n");
        ZIDAD_ThreadDelete(m.monitor);
        m.monitor = nullptr;
    }
    // Only after the monitor thread is gone, because it polls this descriptor. The semaphore below
    // likewise outlives the worker that waits on it.
    if (m.monitorStop >= 0) close(m.monitorStop);
    m.monitorStop = -1;
    if (m.wake != nullptr) ZIDAD_SemaphoreDestroy(m.wake);
    m.wake = nullptr;
    m.monitorWakes = 0;
    m.passes = 0;
    m.initialised = false;
}

// Counts since the last shutdown the link messages that woke the worker, not all messages
// received.
unsigned zaz_ip_monitor_wakes(void) { return module().monitorWakes.load(); }

// Counts the passes over the records since the last shutdown, including those started by a
// time-out.
unsigned zaz_ip_passes(void) { return module().passes.load(); }
