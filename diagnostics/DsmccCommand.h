// The test-tool command "DSMCC" over the mounted carousel of the service session:
//   DSMCC ls PATH   lists the names bound in the directory PATH (default "/"), one line each;
//   DSMCC dump [S]  writes the carousel's tree into the root folder's "dsmcc/" folder (emptied
//                   first) and reports the counts; each level waits at most S seconds (10) for
//                   objects whose modules have not arrived, which are then left out.
// Lines go out as message lines ("#*"); without an engine it answers "DSMCC: no engine".
#ifndef DIAGNOSTICS_DSMCCCOMMAND_H
#define DIAGNOSTICS_DSMCCCOMMAND_H

#include <string>

bool registerDsmccCommand();

namespace testtool {

// Runs one "DSMCC" command line (the text after the command name).
void dsmccCommand(const std::string& arguments);

}  // namespace testtool

#endif
