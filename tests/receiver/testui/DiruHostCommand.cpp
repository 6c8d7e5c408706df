/*
 * Turns one line of console text into a call of an MHEG host function and prints the outcome as a
 * "diru: " line that a test can wait for. The registered callback hands its text to run, which
 * takes the first word as the choice and the rest as arguments. On the way run fetches the control
 * task and hooks a printer to its service-changed publisher, so changes are printed from then on,
 * whatever command caused them. The printer and the record of the task it was hooked to are
 * file-wide and outlive each command.
 */
#include "tests/receiver/testui/DiruHostCommand.h"

#include "ivra/IVRAControlTask.h"
#include "ivra/IVRAIPSettingsChangerInterface.h"
#include "ivra/StandardSettop.h"
#include "ivra/Startup.h"
#include "ivra/diru/DiruInteractionChannel.h"
#include "ivra/diru/DiruServiceInformation.h"
#include "ivra/publishers/AnyServiceChangedMessageListener.h"
#include "ivra/publishers/AnyServiceChangedMessagePublisher.h"
#include "utilities/os/zidad_debug.h"

#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace diruhostcommand {

namespace {

class ChangePrinter : public AnyServiceChangedMessageListener {
public:
    void serviceChanged(int tuner, int handle, bool nonDestructive) override {
        ZIDAD_DebugPrintf("diru: service changed tuner %d handle %d non-destructive %d\n", tuner, handle, nonDestructive ? 1 : 0);
    }
};

// Static lifetime matters: the publisher is given this address and nothing here unregisters it.
ChangePrinter s_printer;
std::mutex s_listening;
// The task whose publisher last took s_printer, null until then. Guarded by s_listening and only
// compared by address.
IVRAControlTask* s_listened = nullptr;

// Hooks the printer once per task, so a change is not printed twice after several commands. If the
// task has no publisher yet, s_listened stays as it was and the next command tries again.
void listen(IVRAControlTask& task) {
    std::lock_guard<std::mutex> hold(s_listening);
    if (s_listened == &task) return;
    if (AnyServiceChangedMessagePublisher* publisher = task.getServiceChangedMessagePublisher()) {
        publisher->registerListener(&s_printer);
        s_listened = &task;
    }
}

// Stops at the first word that is not a decimal number: "1 x 3" gives just {1}, which dvb and tune
// then reject by their count of three.
std::vector<long long> numbers(std::istringstream& words) {
    std::vector<long long> out;
    long long n;
    while (words >> n) out.push_back(n);
    return out;
}

// An unknown word or a wrong count of numbers prints nothing, so a waiting test times out instead
// of reading a 0.
void run(const std::string& line) {
    StandardSettop* setTop = solvaneGetGlobalSetTop();
    IVRAControlTask* task = setTop != nullptr ? setTop->uiControlTask() : nullptr;
    if (task != nullptr) listen(*task);
    std::istringstream words(line);
    std::string what;
    words >> what;
    if (what == "dvb") {
        std::vector<long long> ids = numbers(words);
        if (ids.size() != 3) return;
        DIRU_DVBService service{-1, int(ids[0]), int(ids[1]), int(ids[2])};
        int index = 0;
        bool found = DIRU_SIGetDVBServiceIndex(&service, &index);
        ZIDAD_DebugPrintf("diru: dvb %d %d\n", found ? 1 : 0, index);
    } else if (what == "lcn") {
        std::vector<long long> n = numbers(words);
        if (n.size() != 1) return;
        int index = 0;
        bool found = DIRU_SIGetLCNServiceIndex(int(n[0]), &index);
        ZIDAD_DebugPrintf("diru: lcn %d %d\n", found ? 1 : 0, index);
    } else if (what == "default") {
        int index = 0;
        bool found = DIRU_SIGetDefaultServiceIndex(&index);
        ZIDAD_DebugPrintf("diru: default %d %d\n", found ? 1 : 0, index);
    } else if (what == "tune") {
        std::vector<long long> n = numbers(words);
        if (n.size() != 3) return;
        // The handle stays signed, while the two words become unsigned 32-bit values: "tune 3 1 0"
        // passes handle 3 and the words 1, 0, 0, 0, and a -1 would arrive as 4294967295.
        DIRU_ServiceSelectionParameters parameters{uint32_t(n[1]), uint32_t(n[2]), 0, 0};
        ZIDAD_DebugPrintf("diru: tune %d\n", DIRU_SITuneToService(int(n[0]), &parameters) ? 1 : 0);
    } else if (what == "mheg") {
        std::string state;
        words >> state;
        // A missing task, or a word other than on and off, gives 0 without a call.
        bool done = task != nullptr && (state == "on" ? task->mhegOn() : state == "off" && task->mhegOff());
        ZIDAD_DebugPrintf("diru: mheg %s %d\n", state.c_str(), done ? 1 : 0);
    } else if (what == "identifier") {
        int count = DIRU_GetReceiverIdentifierCount();
        int length = DIRU_GetReceiverIdentifierLength(count - 1);
        unsigned char text[32] = {};
        // Lengths 1 to 31 pass, which leaves a zero byte for %s in the 32; otherwise the text
        // prints empty.
        if (length > 0 && length < int(sizeof text)) DIRU_GetReceiverIdentifier(count - 1, text);
        ZIDAD_DebugPrintf("diru: identifier %d %d %s\n", count, length, reinterpret_cast<char*>(text));
    } else if (what == "net_start") {
        // What a UI does with the stored configuration of the wired device: start it, dynamic.
        IVRAIPSettingsChangerInterface* changer = task != nullptr ? task->getIPSettingsChanger() : nullptr;
        // Dynamic addressing is asked for only once device 0 has started.
        bool done = changer != nullptr && changer->startDevice(0) && changer->ipDynamic(0);
        ZIDAD_DebugPrintf("diru: net_start %d\n", done ? 1 : 0);
    } else if (what == "ic_status") {
        ZIDAD_DebugPrintf("diru: ic_status %d\n", DIRU_ICGetStatus());
    } else if (what == "language") {
        char language[4] = {};
        DIRU_GetLanguagePreference(language);
        ZIDAD_DebugPrintf("diru: language %s\n", language);
    }
}

void command(void* argument) {
    const char* text = static_cast<const char*>(argument);
    if (text != nullptr) run(text);
}

}  // namespace

void install() {
    ZIDAD_RegisterCommand("diru", "MHEG host functions: diru dvb|lcn|default|tune|mheg|identifier|net_start|ic_status|language", command,
                          ZIDAD_DEBUG_PARAM_STRING);
}

}  // namespace diruhostcommand
