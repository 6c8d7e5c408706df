// RegistryTable: the object registry of one group: 503 chains of (object number, object) nodes,
// chosen by the number's remainder by 503, in insertion order. Nodes come from the engine
// allocator and belong to the table; the objects do not. A registry reference names a node by
// slot × 64 + its position in the chain; a chain holds at most 63 nodes, so that an object's
// engine reference (the group number in the upper half, the registry reference + 1 in the lower
// half) never reads as the group itself (lower half 0). Engine thread only.
#ifndef MHEG_ENGINE_REGISTRYTABLE_H
#define MHEG_ENGINE_REGISTRYTABLE_H

class Root;

struct RegistryEntry {
    int number;
    Root* object;
    RegistryEntry* next;
};

struct RegistryTable {
    enum { kSlots = 503, kChainLimit = 63, kAbsentRef = kSlots * 64, kFirstFreeNumber = 888 };
    RegistryEntry* heads[kSlots];
};

void llhinit(RegistryTable* table);
// Frees every node; all heads null.
void llterminate(RegistryTable* table);
// False, inserting nothing, for a negative number, one already present, a full chain or a node
// that cannot be allocated.
bool llhinsert(RegistryTable* table, int number, Root* object);
RegistryEntry* llhlookup(RegistryTable* table, int number);
bool llhremove(RegistryTable* table, int number);
// The smallest number from 888 up that is not registered.
int llhFreeEntry(RegistryTable* table);
// Slot × 64 + chain position of the number's node; 32192 (503 × 64) when negative or absent.
int llhMakeRef(RegistryTable* table, int number);
// The node a registry reference names; null for a slot of 503 or more or a chain too short.
RegistryEntry* llhRefToEntry(RegistryTable* table, int reference);

// Group numbers, 1 to 8191 and round again, one per group constructed.
unsigned nextMhegGroupNumber();
// The engine reference of a group, and of the object registered under the number in it (the
// group's own when the number is absent).
unsigned mhegGroupEngineRef(unsigned groupNumber);
unsigned mhegObjectEngineRef(unsigned groupNumber, RegistryTable* table, int number);
// The group number an engine reference names; the object part's node (null for the group itself
// or a reference that names none).
unsigned mhegEngineRefGroup(unsigned engineRef);
RegistryEntry* mhegEngineRefEntry(RegistryTable* table, unsigned engineRef);

#endif
