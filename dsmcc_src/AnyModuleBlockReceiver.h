// AnyModuleBlockReceiver: takes a module's blocks as they arrive, in place of the module keeping
// them (the flash module writer of a software download). The module keeps its own clone.
#ifndef DSMCC_SRC_ANYMODULEBLOCKRECEIVER_H
#define DSMCC_SRC_ANYMODULEBLOCKRECEIVER_H

class AnyModuleBlockReceiver {
public:
    virtual ~AnyModuleBlockReceiver() {}
    // A new receiver of the same kind, owned by the module that asked for it.
    virtual AnyModuleBlockReceiver* clone() = 0;
    // Takes one block at its offset within the module; true when it was taken (which marks the
    // block present).
    virtual bool acceptBlock(const unsigned char* data, unsigned length, unsigned offset) = 0;
};

#endif
