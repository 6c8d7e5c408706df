// The test-tool command "browser" over the running receiver's web browser:
//   browser url ADDRESS   opens the address as an application (as the portal does);
//   browser terminate     ends the running application;
//   browser state         "running" or "no application", the screen pushes so far and the box
//                         of the screen flushed since the last "state";
//   browser hold MS       keeps the browser's command thread busy for MS (at most 10000) ms;
//   browser script JS     runs the rest of the line in the running application's page.
// Lines go out as message lines ("#*"); without a browser it answers "browser: not running".
#ifndef DIAGNOSTICS_WEBBROWSERCOMMAND_H
#define DIAGNOSTICS_WEBBROWSERCOMMAND_H

#include <string>

bool registerWebBrowserCommand();

namespace testtool {

// Runs one "browser" command line (the text after the command name).
void webBrowserCommand(const std::string& arguments);

}  // namespace testtool

#endif
