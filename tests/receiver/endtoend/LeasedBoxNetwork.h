// The simulated box's network for a receiver run in a network namespace of the test's own: a veth
// pair whose one end is "eth0" (the box's, with the MAC address of the box's root when it has
// one) and the other "peer0" (10.77.0.1, the lease's server and gateway, and any further addresses
// the test gives it), the namespace named in the box's root, the stand-in DHCP client's lease of
// 10.77.0.2 with the test's name servers, the carrier, and the two pages the internet monitor's
// check reads (under <root>/www). The receiver runs in it through launcher(). The namespace is
// deleted by the destructor (a failed test's too), or by its keeper when the test is killed;
// removeLeftovers deletes those of older runs.
#ifndef TESTS_RECEIVER_ENDTOEND_LEASEDBOXNETWORK_H
#define TESTS_RECEIVER_ENDTOEND_LEASEDBOXNETWORK_H

#include "tests/support/BoxNetworkNamespace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

class LeasedBoxNetwork {
public:
    LeasedBoxNetwork() = default;
    LeasedBoxNetwork(const LeasedBoxNetwork&) = delete;
    LeasedBoxNetwork& operator=(const LeasedBoxNetwork&) = delete;
    ~LeasedBoxNetwork() {
        if (m_made) BoxNetworkNamespace::deleteNamespace(m_name);
    }

    // Deletes the namespaces "<prefix><pid>" (and their folders of /etc/netns) left by a test
    // process that is gone, killed before its destructors ran; those of running processes stay.
    static void removeLeftovers(const std::string& prefix) {
        std::string list;
        if (BoxNetworkNamespace::ipTool().empty() || BoxNetworkNamespace::runIp("netns list", &list) != 0) return;
        size_t at = 0;
        while ((at = list.find(prefix, at)) != std::string::npos) {
            size_t end = list.find_first_not_of("0123456789", at + prefix.size());
            const std::string digits = list.substr(at + prefix.size(), end - at - prefix.size());
            at = end;
            if (digits.empty() || (at < list.size() && list[at] != ' ' && list[at] != '\n')) continue;
            if (kill(pid_t(std::stol(digits)), 0) == 0 || errno != ESRCH) continue;
            BoxNetworkNamespace::runIp("netns del " + prefix + digits);
            if (system(("rm -rf '/etc/netns/" + prefix + digits + "'").c_str()) != 0) ADD_FAILURE() << "/etc/netns/" << prefix << digits;
        }
    }

    // Makes the namespace `name` and writes the box's files into `root`, the lease naming `dns`
    // ("10.77.0.53,10.77.0.54"). False with *skip saying why the system does not allow it; a step
    // that should work and fails is a test failure (with *skip empty).
    bool make(const std::string& name, const std::string& root, const std::vector<std::string>& peerAddresses,
              const std::string& dns, std::string* skip) {
        skip->clear();
        if (BoxNetworkNamespace::ipTool().empty()) {
            *skip = "no ip tool on this system";
            return false;
        }
        std::string output;
        if (BoxNetworkNamespace::addNamespace(name, &output) != 0) {
            *skip = "network namespaces are not allowed here: " + output;
            return false;
        }
        m_name = name;
        m_made = true;
        m_root = root;
        std::vector<std::string> steps = {"-n " + name + " link add eth0 type veth peer name peer0", "-n " + name + " link set lo up",
                                          "-n " + name + " address add 10.77.0.1/24 dev peer0"};
        // The box's interface carries the box's own MAC address, as the hardware's does.
        std::string mac;
        {
            std::ifstream box(root + "/sys/class/net/eth0/address");
            box >> mac;
        }
        if (mac.size() == 17) steps.push_back("-n " + name + " link set eth0 address " + mac);
        for (const std::string& address : peerAddresses) steps.push_back("-n " + name + " address add " + address + " dev peer0");
        steps.push_back("-n " + name + " link set peer0 up");
        for (const std::string& step : steps) {
            if (run(step, &output) != 0) {
                ADD_FAILURE() << "ip " << step << ": " << output;
                return false;
            }
        }
        std::string self;
        if (run("netns exec " + name + " readlink /proc/self/ns/net", &self) != 0) {
            ADD_FAILURE() << "the namespace cannot be named: " << self;
            return false;
        }
        while (!self.empty() && self.back() == '\n') self.pop_back();
        write("/sys/quolt/net/namespace", self + "\n");
        write("/sys/quolt/net/dhcp/eth0", "IPADDR=10.77.0.2\nNETMASK=255.255.255.0\nBROADCAST=10.77.0.255\nGATEWAY=10.77.0.1\nDNS=" + dns +
                                              "\nDHCPSID=10.77.0.1\nDHCPSHADDR=02:00:00:00:00:01\n");
        write("/sys/class/net/eth0/carrier", "1\n");
        write("/www/assets/2kb.txt", std::string(2048, 'k'));
        write("/www/allow/speedtest.ashx", std::string(100000, 's'));
        return true;
    }

    // A file of the box's root, its folders made.
    void write(const std::string& name, const std::string& content) {
        std::string full = m_root + name;
        ASSERT_EQ(0, system(("mkdir -p '" + full.substr(0, full.rfind('/')) + "'").c_str()));
        std::ofstream(full) << content;
    }
    // The words that run a program inside the namespace.
    std::vector<std::string> launcher() const { return {BoxNetworkNamespace::ipTool(), "netns", "exec", m_name}; }
    const std::string& name() const { return m_name; }

private:
    static int run(const std::string& arguments, std::string* output) { return BoxNetworkNamespace::runIp(arguments, output); }

    std::string m_name;
    std::string m_root;
    bool m_made = false;
};

#endif
