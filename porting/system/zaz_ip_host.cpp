#include "porting/system/zaz_ip_host.h"

#include "platform/kernel/plat_network.h"
#include "porting/system/zaz_system_command.h"
#include "profile/ProfileAccessors.h"
#include "utilities/os/quolt_root.h"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zaz_ip_host {

namespace {

const char kCarrierFile[] = "/sys/class/net/eth0/carrier";
const char kResolvConf[] = "/etc/resolv.conf";

// Serialises the interface queries.
ZidadMutex& queryMutex() {
    static ZidadMutex* made = new ZidadMutex;
    return *made;
}

const char* orNull(const char* text) { return text != nullptr && text[0] != '\0' ? text : nullptr; }

}  // namespace

bool initialise() { return queryMutex().initialise(); }

bool prepareRequest(const char* name, ifreq* request) {
    if (name == nullptr || name[0] == '\0' || strlen(name) >= IFNAMSIZ) return false;
    memset(request, 0, sizeof *request);
    strncpy(request->ifr_name, name, IFNAMSIZ - 1);
    return true;
}

void copyText(char* target, size_t size, const char* text) {
    if (size == 0) return;
    snprintf(target, size, "%s", text != nullptr ? text : "");
}


// The interface's up flag (1 or 0), on a fresh socket under the method mutex.
int queryUpFlag(const char* name) {
    if (!queryMutex().isInitialised()) {
        IP_ERROR("IP module is not initialized!!");
        return 0;
    }
    ZidadMutexLock hold(queryMutex());
    ifreq request;
    if (!prepareRequest(name, &request)) return 0;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return 0;
    int up = ioctl(fd, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_UP) != 0 ? 1 : 0;
    close(fd);
    return up;
}

// The interface's IPv4 address in out (16 characters); false when it has none.
bool queryAddress(const char* name, char* out) {
    if (name == nullptr) {
        IP_ERROR("Inappropriate interface name");
        return false;
    }
    if (out == nullptr) {
        IP_ERROR("Inappropriate ip_address");
        return false;
    }
    if (!queryMutex().isInitialised()) return false;
    ZidadMutexLock hold(queryMutex());
    return zaz_system_command_get_ip(name, out);
}

int readCarrier() {
    FILE* carrier = fopen(quoltRootPath(kCarrierFile).c_str(), "r");
    if (carrier == nullptr) return 0;
    int first = fgetc(carrier);
    fclose(carrier);
    return first == '1' ? 1 : 0;
}

// The interface's IPv4 address, netmask and broadcast address from the kernel's interface list.
void readKernelAddresses(const char* name, ZAZ_IPParams& info) {
    ZidadMutexLock hold(queryMutex());
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    std::vector<char> room(8192);
    ifconf list;
    list.ifc_len = static_cast<int>(room.size());
    list.ifc_buf = room.data();
    if (ioctl(fd, SIOCGIFCONF, &list) == 0) {
        size_t count = static_cast<size_t>(list.ifc_len) / sizeof(ifreq);
        for (size_t i = 0; i < count; ++i) {
            ifreq entry;
            memcpy(&entry, room.data() + i * sizeof(ifreq), sizeof entry);
            if (strcmp(entry.ifr_name, "lo") == 0 || entry.ifr_addr.sa_family != AF_INET) continue;
            if (strncmp(entry.ifr_name, name, IFNAMSIZ) != 0) continue;
            sockaddr_in address;
            memcpy(&address, &entry.ifr_addr, sizeof address);
            inet_ntop(AF_INET, &address.sin_addr, info.ipAddress, sizeof info.ipAddress);
            ifreq query = entry;
            if (ioctl(fd, SIOCGIFNETMASK, &query) == 0) {
                memcpy(&address, &query.ifr_netmask, sizeof address);
                inet_ntop(AF_INET, &address.sin_addr, info.netmask, sizeof info.netmask);
            }
            query = entry;
            if (ioctl(fd, SIOCGIFBRDADDR, &query) == 0) {
                memcpy(&address, &query.ifr_broadaddr, sizeof address);
                inet_ntop(AF_INET, &address.sin_addr, info.broadcast, sizeof info.broadcast);
            }
            break;
        }
    }
    close(fd);
}

// ---- Changing interfaces ---------------------------------------------------------------------

// On a box the receiver owns its interfaces; on a PC it changes them only inside the simulated
// box's network namespace, and never without a root folder (platform/kernel/plat_network.h).
bool changeAllowed() {
    const char* why = nullptr;
    if (plat_network_owned(&why)) return true;
    static std::atomic<bool> told{false};
    if (!told.exchange(true)) IP_ERROR("Network interfaces are left as they are: %s\n", why);
    return false;
}

int runTool(const std::vector<std::string>& words) {
    std::vector<const char*> argv;
    for (const std::string& word : words) argv.push_back(word.c_str());
    argv.push_back(nullptr);
    return zaz_run_tool(argv.data());
}

bool flushAddresses(const char* name) {
    if (!changeAllowed()) return false;
    return runTool({"ip", "address", "flush", "dev", name}) == 0;
}

bool bringUp(const char* name) { return changeAllowed() && zaz_system_command_interface_up_down(name, true); }

bool setAddresses(const char* name, const char* address, const char* netmask, const char* broadcast) {
    return changeAllowed() && zaz_system_command_set_ip(name, address, orNull(netmask), orNull(broadcast));
}

// Rewrites the name server file with the given servers, first then second.
bool writeNameServers(const char* first, const char* second) {
    std::string path = quoltRootPath(kResolvConf);
    zaz_system_command_mkdir_parents(path.substr(0, path.rfind('/')).c_str(), 0755);
    FILE* file = fopen(path.c_str(), "w");
    if (file == nullptr) return false;
    bool ok = true;
    for (const char* server : {first, second}) {
        if (server != nullptr && server[0] != '\0') ok = fprintf(file, "nameserver %s\n", server) > 0 && ok;
    }
    if (fclose(file) != 0) {
        IP_ERROR("Error closing file: %s\n", path.c_str());
        ok = false;
    }
    return ok;
}

bool setDefaultRoute(const char* gateway) {
    if (!changeAllowed()) return false;
    zaz_system_command_clear_gw();
    return zaz_system_command_set_gw(gateway);
}

// Address, name servers and default route of a configuration: true when every given part was set.
bool applyConfiguration(const char* name, const ZAZ_IPParams& params) {
    if (!setAddresses(name, params.ipAddress, params.netmask, params.broadcast)) return false;
    if (params.nameServer1[0] != '\0' && !writeNameServers(params.nameServer1, params.nameServer2)) return false;
    if (params.gateway[0] != '\0' && !setDefaultRoute(params.gateway)) return false;
    return true;
}

void stopLinkLocalClient(const char* name, int& autoIpState) {
    if (autoIpState != 1) return;
    runTool({"avahi-autoipd", "-k", name});
    autoIpState = 2;
}

std::string dhcpFile(const char* name, const char* extension) {
    return quoltRootPath((std::string("/tmp/dhcpcd-") + name + extension).c_str());
}

// Stops a DHCP client left running for the interface: its process id from the pid file, killed,
// and the pid file removed. A number that is not a DHCP client's process is left alone.
void stopDhcpClient(const char* name, unsigned pauseMs) {
    std::string pidFile = dhcpFile(name, ".pid");
    FILE* file = fopen(pidFile.c_str(), "r");
    if (file == nullptr) return;
    long pid = 0;
    if (fscanf(file, "%ld", &pid) != 1) pid = 0;
    fclose(file);
    if (pid > 1) {
        std::string commandLine;
        FILE* cmdline = fopen(("/proc/" + std::to_string(pid) + "/cmdline").c_str(), "r");
        if (cmdline != nullptr) {
            char piece[512];
            size_t count = fread(piece, 1, sizeof piece, cmdline);
            commandLine.assign(piece, count);
            fclose(cmdline);
        }
        if (commandLine.find("dhcpcd") != std::string::npos) kill(static_cast<pid_t>(pid), SIGKILL);
    }
    if (pauseMs > 0) ZIDAD_Sleep(pauseMs);
    unlink(pidFile.c_str());
}

bool readDhcpInfo(const char* name, DhcpLease& lease) {
    memset(&lease.params, 0, sizeof lease.params);
    FILE* file = fopen(dhcpFile(name, ".info").c_str(), "r");
    if (file == nullptr) {
        IP_ERROR("File read error.");
        return false;
    }
    char line[512];
    while (fgets(line, sizeof line, file) != nullptr) {
        line[strcspn(line, "\r\n")] = '\0';
        char* equals = strchr(line, '=');
        if (equals == nullptr) continue;
        *equals = '\0';
        const char* key = line;
        const char* value = equals + 1;
        ZAZ_IPParams& p = lease.params;
        if (strcmp(key, "IPADDR") == 0) copyText(p.ipAddress, sizeof p.ipAddress, value);
        else if (strcmp(key, "NETMASK") == 0) copyText(p.netmask, sizeof p.netmask, value);
        else if (strcmp(key, "BROADCAST") == 0) copyText(p.broadcast, sizeof p.broadcast, value);
        else if (strcmp(key, "GATEWAY") == 0) copyText(p.gateway, sizeof p.gateway, value);
        else if (strcmp(key, "DHCPSID") == 0) lease.serverId = value;
        else if (strcmp(key, "DHCPSHADDR") == 0) lease.serverHardwareAddress = value;
        else if (strcmp(key, "NISDOMAIN") == 0) lease.nisDomain = value;
        else if (strcmp(key, "DNS") == 0) {
            std::string servers(value);
            size_t comma = servers.find(',');
            copyText(p.nameServer1, sizeof p.nameServer1, servers.substr(0, comma).c_str());
            if (comma != std::string::npos) {
                std::string rest = servers.substr(comma + 1);
                copyText(p.nameServer2, sizeof p.nameServer2, rest.substr(0, rest.find(',')).c_str());
            }
        }
    }
    if (fclose(file) != 0) IP_ERROR("Error closing file: %s\n", dhcpFile(name, ".info").c_str());
    return true;
}

// The first two name servers of the name server file.
void readNameServers(ZAZ_IPParams& info) {
    FILE* file = fopen(quoltRootPath(kResolvConf).c_str(), "r");
    if (file == nullptr) {
        IP_ERROR("File read error.");
        return;
    }
    char line[256];
    int found = 0;
    while (found < 2 && fgets(line, sizeof line, file) != nullptr) {
        if (strncmp(line, "nameserver", 10) != 0) continue;
        line[strcspn(line, "\r\n")] = '\0';
        const char* space = strchr(line, ' ');
        const char* server = space != nullptr ? space + 1 : "";
        if (found == 0) copyText(info.nameServer1, sizeof info.nameServer1, server);
        else copyText(info.nameServer2, sizeof info.nameServer2, server);
        ++found;
    }
    fclose(file);
}

bool dhcpServerAnswers(const char* serverId, const char* serverHardwareAddress, const char* name) {
    return runTool({zaz_tool("/etc/check_dhcps"), serverId, serverHardwareAddress, name}) == 0;
}

std::string dhcpHostName() {
    char customer[256] = {};
    Profile_GetCustomerName(customer);
    return std::string(customer) + "-" + (Profile_GetNumberOfPhysicalDrives() > 0 ? "DVR" : "STB");
}

}  // namespace zaz_ip_host
