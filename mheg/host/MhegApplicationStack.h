// The application stack: a spawned application leaves its caller here, by name with a copy of
// the hybrid mapping table it ran with, and gets it back when it ends. At most 9 entries; one
// stack for the program, used on the engine thread.
#ifndef MHEG_HOST_MHEGAPPLICATIONSTACK_H
#define MHEG_HOST_MHEGAPPLICATIONSTACK_H

#include "mheg/host/HybridMappingTable.h"
#include "utilities/QuoltString.h"

enum { kMhegApplicationStackDepth = 9 };

// False on a full stack.
bool m5Push(const quolt::String& name, const HybridMappingTable& table);
// The top entry's name and table; false on an empty stack, which gives an empty name and the
// default mapping onto "DSM://".
bool m5Pop(quolt::String& name, HybridMappingTable& table);
void m5Clear();
bool m5StackEmpty();
bool m5StackFull();
unsigned m5StackDepth();

#endif
