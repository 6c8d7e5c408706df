// AnyOadFileSource: how the over-air DCF processor fetches the files of an update from the
// carousel it found the DCF on: a named file of an object carousel, or (for the name
// "ssu-module") the next module of an SSU data carousel. The open waits up to the time budget
// while the file arrives; a module block receiver, when given, has the module's blocks written as
// they arrive. Runs on the download worker's thread.
#ifndef UPDATE_ANYOADFILESOURCE_H
#define UPDATE_ANYOADFILESOURCE_H

#include "update/FileBody.h"

class AnyModuleBlockReceiver;

class AnyOadFileSource {
public:
    virtual ~AnyOadFileSource() {}
    // The file, or null (not in the carousel, time budget spent, or stopped). isSsuModule tells
    // whether the carousel still serves SSU modules.
    virtual CountedPointerOfFileBody open(const char* name, unsigned budgetSeconds, bool& isSsuModule,
                                          AnyModuleBlockReceiver* receiver) = 0;
};

#endif
