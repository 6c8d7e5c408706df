// The engine's plug-in host (the interface: jsplugin.h). At the engine's creation it loads every
// module of DAVED_DIR/plugins, registers the object types they name and gives pages a script that
// turns an <object> element of such a type into the plug-in's object: the element's unknown
// properties are read, written and called through the page bridge ("plugin.*" calls, which the
// bridge's extension sends only from a page's main frame, with the frame's own address first).
//
// Page wire, each word percent-escaped; values are "u" undefined, "l" null, "b0"/"b1",
// "n<number>", "s<text>", "o<id>" a plug-in object, "f<id>" a plug-in function object and
// "p<id>" a page function the page keeps in its table:
//   create <type>                      -> "o<id>" or "l" (refused)
//   get <id> <name>                    -> <code> <value> <released page functions...>
//   set <id> <name> <value>            -> <code> <released...>
//   call <function id> <this id or 0> <values...> -> <code> <value> <released...>
//   drop <id>                          -> the element went: the destructor runs
//   free <ids...>                      -> objects the page no longer reaches
//   unload                             -> the page goes: every object of its window goes
// Every object answers only its own window and its creator's origin.
#ifndef PLATFORM_BROWSER_ENGINE_DAVEDPLUGINS_H
#define PLATFORM_BROWSER_ENGINE_DAVEDPLUGINS_H

#include "platform/browser/engine/DavedEngine.h"

namespace davedplugins {

// Loads the modules and adds the page script (engine thread, at op_create_daved).
void load(GOGI_Daved* engine);
// Whether name is a plug-in call; then answers it (0) or declines (non-zero).
bool isPluginCall(const char* name);
int answer(GOGI_DavedWindow* window, const char* name, const char* argument, char* answer, int size);
// The window closes: its objects go (their destructors run).
void windowClosed(GOGI_DavedWindow* window);
// The engine ends: every object goes, the modules are unloaded.
void unload();
// Runs the script in the window's page (main frame), without waiting (DavedEngine.cpp).
int callPage(GOGI_DavedWindow* window, const char* script);

}  // namespace davedplugins

#endif
