// AnyModuleGarbage: where a module table hands a module it drops while a file of it is still
// open (the session's garbage list); the module is deleted there once nothing holds it.
#ifndef DSMCC_SRC_ANYMODULEGARBAGE_H
#define DSMCC_SRC_ANYMODULEGARBAGE_H

#include <memory>

class Module;

class AnyModuleGarbage {
public:
    virtual void scheduleModuleForDeletion(std::unique_ptr<Module> module) = 0;
    virtual ~AnyModuleGarbage() {}
};

#endif
