// AnyModuleAction: work a carousel runs on a module once the module is present and free
// (executeModuleAction answers true when done; false keeps it pending).
#ifndef DSMCC_SRC_ANYMODULEACTION_H
#define DSMCC_SRC_ANYMODULEACTION_H

class Module;

class AnyModuleAction {
public:
    virtual ~AnyModuleAction() {}
    virtual bool executeModuleAction(Module& module) = 0;
};

#endif
