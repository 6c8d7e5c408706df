// An engine and HbbTV add-on that record every call (name, arguments, calling thread) in place of
// the WebKit engine, for the browser core's tests; results and slices are set by the test.
#ifndef TESTS_DAVED_RECORDINGENGINE_H
#define TESTS_DAVED_RECORDINGENGINE_H

#include "platform/browser/engine/DavedEngine.h"
#include "platform/browser/hbbtv/DavedHbbTv.h"

#include <functional>
#include <string>
#include <vector>

namespace recording {

struct Call {
    std::string name;
    std::string thread;
    std::vector<long> args;
    std::string text;
};

void reset();
std::vector<Call> calls();
std::vector<Call> callsOf(const std::string& name);
size_t count(const std::string& name);

// op_run_slice answers these in turn, then the default.
void setSliceResults(const std::vector<int>& results, int otherwise);
// Run inside op_run_slice (on the command thread), e.g. to raise an engine event.
void setDuringSlice(std::function<void()> work);
void setCreateWindowResult(int result);
void setNewScreenResult(int result);
void setKeyResult(int result);
void setAddOnTakesKeys(bool takes);
// The engine's notification call-back, as the engine would call it.
int raise(GOGI_DAVED_EVENT event, GOGI_EventData* data);
// The same for another window.
int raiseIn(GOGI_DavedWindow* window, GOGI_DAVED_EVENT event, GOGI_EventData* data);
// The add-on's listener, as the add-on would call it.
int tellListener(int kind, void* record);
GOGI_Daved* engine();
// What the browsing calls answer: the page title, scroll x, y and document width, height, the
// zoom, op_mark_next_item_in_direction's result and the global history's addresses.
extern std::string g_title;
extern int g_scroll[4];
extern int g_zoom;
extern int g_nextItem;
extern std::vector<std::string> g_history;

}  // namespace recording

#endif
