// The MHEG-5 engine's task: start and stop, the thread "MHEG Event" and its main routine, the
// transition queue (4 messages, served first) and the asynchronous queue (60 messages, with an
// overflow list behind it), the posting functions, the engine state and counters, and the
// semaphores host threads wait on. Every message is three words: code, payload, target.
#ifndef MHEG_ENGINE_MHEGENGINETASK_H
#define MHEG_ENGINE_MHEGENGINETASK_H

#include "utilities/os/zidad_os.h"

class DsmccInterface;
struct EngineEventData;

// 1 when the engine thread runs, 0 on any failure.
int MHEG_EngineStart(DsmccInterface* dsmcc);
// True when the engine thread has ended and the task counter is back to 0.
int MHEG_EngineStop();
bool isMhegTaskRunning();
int mhegTaskCounter();
DsmccInterface* getDsmccInterface();

bool initialiseMhegResources();
void terminateMhegResources();
bool termMhegProcessing();

// Posting (any thread).
bool PassMsgToTransitionQueue(ZIDAD_Message* message, int timeoutMs);
bool PassMsgToAsyncEventQueue(ZIDAD_Message* message, int unused = 0);
bool isAsyncOverflow();
// Whether the engine's asynchronous queue exists (from the resources' start to their end).
bool isAsyncQueueOpen();
bool sendEngineEventToAsyncQueue(int value);
// 201, 202 or 203 for an interaction-channel failure; true and nothing posted otherwise.
bool sendICEventToAsyncQueue(int response);
bool sendDataToEngineEventQueue(unsigned target, int type, EngineEventData* data, int unused = 0);
bool sendToEngineEventQueue(unsigned target, int type, int value, int unused = 0);
bool sendKeypressMessage(ZIDAD_Message& message, bool counted);
void ignorExistingKeyboardInputs();
int eventProcessingTerminateApp(bool wait, bool restart);

// The engine state: 0 not yet resumed, 1 suspended, 2 running.
int getEngineState();
// The engine state is 2 (running).
bool isEngineRunning();
void setEngineState(int state);

// Engine thread: the next message; from the given queue (waiting without limit), or from the
// transition queue first, then the asynchronous queue, moving one overflow node per cycle.
bool waitForMessage(ZIDAD_Message& message, ZIDAD_MessageQueue* queue);

// The engine's queues and counters for the loop (engine thread) and the diagnostics.
namespace mheg {

ZIDAD_MessageQueue* transitionQueue();
ZIDAD_MessageQueue* asyncQueue();
ZIDAD_Semaphore engineSemaphore();
ZIDAD_Semaphore selectProfileSemaphore();
ZIDAD_Semaphore quitSemaphore();
ZIDAD_Semaphore applicationEndSemaphore();
ZIDAD_Mutex keyMutex();
ZIDAD_Mutex overflowMutex();
int& keysQueued();
int& keysToIgnore();
int savedInputRegister();
void setSavedInputRegister(int value);
bool& firstSelection();
bool& availabilityForced();
bool& availabilitySignalled();
// Messages in each queue and in the overflow list (for the diagnostics; approximate while posts
// are under way).
unsigned transitionDepth();
unsigned asyncDepth();
unsigned overflowDepth();
// The overflow list's head, unlinked (engine thread); false when empty.
bool takeOverflowHead(ZIDAD_Message& message);
// Counted takes from the queues (engine thread).
bool takeFrom(ZIDAD_MessageQueue* queue, ZIDAD_Message& message, int timeoutMs);
// The most overflow nodes kept; a post beyond it fails as an allocation failure would.
enum { kOverflowLimit = 4096 };

}  // namespace mheg

#endif
