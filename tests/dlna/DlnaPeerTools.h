// What the DLNA peer tests share: a listener that answers as the menu application does when it
// opens no player (play requests fail, stop and speed succeed), counting what it hears;
// the output of a command; waiting for a condition; devices and objects by name.
#ifndef TESTS_DLNA_DLNAPEERTOOLS_H
#define TESTS_DLNA_DLNAPEERTOOLS_H

#include "ivra/AnyDlnaStack.h"
#include "ivra/publishers/DlnaPublisher.h"
#include "ivra/publishers/IVRADlnaDmrRequestPtr.h"
#include "tests/support/CommandOutput.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

class AnsweringListener : public AnyDlnaListener {
public:
    void dmrRequest(const IVRADlnaDmrRequestPtr& request) override {
        ++requests;
        if (request->getType() == IVRADlnaDmrRequest::PLAY_ITEM) {
            ++plays;
            request->reportFailed();
        } else {
            request->reportSuccess();
        }
    }
    void dlnaDeviceDetected() override { ++detected; }
    void dlnaDeviceRemoved() override { ++removed; }
    void dlnaBrowseComplete(IVRADlnaAsyncBrowsePtr&) override {}
    std::atomic<int> requests{0}, plays{0}, detected{0}, removed{0};
};

namespace dlnapeers {

inline std::string output(const std::string& command) { return testsupport::commandOutput(command); }

inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

template <typename Condition>
bool waitUntil(int seconds, Condition condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return condition();
}

inline IVRADlnaDevicePtr named(const VectorOfIVRADlnaDevicePtr& devices, const UString& name) {
    for (const IVRADlnaDevicePtr& d : devices)
        if (d->getName() == name) return d;
    return IVRADlnaDevicePtr();
}

inline IVRADlnaMediaObjectPtr named(const VectorOfIVRADlnaMediaObjectPtr& objects, const UString& name) {
    for (const IVRADlnaMediaObjectPtr& o : objects)
        if (o->getName() == name) return o;
    return IVRADlnaMediaObjectPtr();
}

// Why a peer test cannot run here: the first of the programs that is missing, or Debian's python
// GUPnP bindings; empty when all are there.
inline std::string missingPeer(std::initializer_list<const char*> programs) {
    for (const char* program : programs)
        if (access(program, X_OK) != 0) return std::string(program) + " is not installed";
    if (!run("/usr/bin/python3 -c 'import gi; gi.require_version(\"GUPnP\", \"1.6\"); gi.require_version(\"GUPnPAV\", \"1.0\")' 2>/dev/null"))
        return "python3-gi with GUPnP 1.6 and GUPnP-AV is not installed";
    return std::string();
}

// The line of `text` that starts with `key`, without the key; empty when there is none.
inline std::string after(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
    return std::string();
}

inline std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace dlnapeers

#endif
