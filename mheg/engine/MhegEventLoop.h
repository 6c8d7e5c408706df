// The engine's event loop on thread "MHEG Event": it takes the messages of the two queues one at
// a time and acts on them (suspend and resume, auto-boot, application end, profile selection,
// keys and engine events, commands), empties the queues by the discarding rules when no
// application runs, and restarts the boot application search when it becomes idle (2 s later when
// the boot application did not start).
#ifndef MHEG_ENGINE_MHEGEVENTLOOP_H
#define MHEG_ENGINE_MHEGEVENTLOOP_H

#include "utilities/os/zidad_os.h"

#include <atomic>
#include <mutex>
#include <string>

class AnyMhegFilesystem;

// The completion record of "MSG_DSMCC_FILE_AVAILABLE" and "MSG_DSMCC_FILE_UNAVAILABLE".
struct MhegFileCompletion {
    AnyMhegFilesystem* filesystem;
    void* handle;
    int response;
};

// What the loop and the host entry points know of the running application and scene. The
// application and scene classes keep it; until they exist no application is ever current.
struct MhegPresentationState {
    std::atomic<bool> application{false};
    std::atomic<bool> scene{false};
    std::atomic<unsigned> status{0};
    // The current application's and scene's names ("none" without), for any thread.
    void setName(bool scene, const char* name);
    std::string name(bool scene) const;

private:
    mutable std::mutex m_namesLock;  // guards the two names
    std::string m_application = "none", m_scene = "none";
};

namespace mheg {
MhegPresentationState& presentation();
}  // namespace mheg

void event_processing_loop();
// Empties the queues by the discarding rules once the loop has ended and no thread posts to them
// any more (a resident program finishing as the engine stopped still posted its completion).
void discardEngineQueues();
void ScreenUpdate();
void forceScreenUpdate();
struct EngineEventData;
class ActionQueue;
class Application;
// The interacting object takes a key; otherwise the links that fire run; a key no link takes
// goes to the identification-screen detector.
void processEngineEvent(int type, unsigned source, EngineEventData* data);
namespace mheg {
// The most elementary actions one run of an action queue takes before the engine handles its next
// message; the rest stays pending.
constexpr unsigned kMaximumActionsPerPass = 10000;
// A run of actions that goes on this long (milliseconds) updates the screen on the way, and again
// each time as much more has passed.
constexpr unsigned kActionRunUpdateMs = 20;
// The millisecond clock those updates are timed by (ZIDAD_Time); null puts it back. A test sets a
// clock of its own so that where the updates fall does not depend on how fast the actions run.
void setActionRunClock(ZIDAD_Time_t (*clock)());
}  // namespace mheg
// Runs the queue's actions until it is exhausted, the application waits or
// `mheg::kMaximumActionsPerPass` actions ran; true when the caller keeps what remains.
bool runActionQueue(ActionQueue* queue);
void resumePendingActions(Application* application);
void endCurrentApplication(bool redraw);
void handleApplicationEnd(unsigned flags, bool fromLoop);
void handleAutoBoot(char* path);
bool handleResume();
void handleSuspend();
void prepareProfileSelection(int profile);
// False when the pass over the queue the message came from must stop.
bool discardMessage(ZIDAD_Message& message, bool fromOverflowList);

// The key input register helpers: request a register (the profile decides), apply the
// requested one, read the current one (3 without a key processor).
void assign_multi_keys(int inputRegister);
void assign_multi_keys();
int get_multi_keys();

#endif
