#include "mheg/engine/RegistryTable.h"

#include "mheg/engine/MhegAlloc.h"

namespace {

unsigned s_groupCounter = 0;

}  // namespace

void llhinit(RegistryTable* table) {
    for (RegistryEntry*& head : table->heads) head = nullptr;
}

void llterminate(RegistryTable* table) {
    for (RegistryEntry*& head : table->heads) {
        while (head != nullptr) {
            RegistryEntry* next = head->next;
            delete head;
            head = next;
        }
    }
}

bool llhinsert(RegistryTable* table, int number, Root* object) {
    if (number < 0) return false;
    RegistryEntry** link = &table->heads[number % RegistryTable::kSlots];
    int length = 0;
    for (; *link != nullptr; link = &(*link)->next, ++length) {
        if ((*link)->number == number) return false;
    }
    if (length >= RegistryTable::kChainLimit) return false;
    RegistryEntry* node = new (mheg_alloc) RegistryEntry{number, object, nullptr};
    if (node == nullptr) return false;
    *link = node;
    return true;
}

RegistryEntry* llhlookup(RegistryTable* table, int number) {
    if (number < 0) return nullptr;
    for (RegistryEntry* node = table->heads[number % RegistryTable::kSlots]; node != nullptr; node = node->next) {
        if (node->number == number) return node;
    }
    return nullptr;
}

bool llhremove(RegistryTable* table, int number) {
    if (number < 0) return false;
    for (RegistryEntry** link = &table->heads[number % RegistryTable::kSlots]; *link != nullptr; link = &(*link)->next) {
        if ((*link)->number != number) continue;
        RegistryEntry* node = *link;
        *link = node->next;
        delete node;
        return true;
    }
    return false;
}

int llhFreeEntry(RegistryTable* table) {
    int number = RegistryTable::kFirstFreeNumber;
    while (llhlookup(table, number) != nullptr) ++number;
    return number;
}

int llhMakeRef(RegistryTable* table, int number) {
    if (number < 0) return RegistryTable::kAbsentRef;
    int slot = number % RegistryTable::kSlots;
    int position = 0;
    for (RegistryEntry* node = table->heads[slot]; node != nullptr; node = node->next, ++position) {
        if (node->number == number) return slot * 64 + position;
    }
    return RegistryTable::kAbsentRef;
}

RegistryEntry* llhRefToEntry(RegistryTable* table, int reference) {
    int slot = (reference >> 6) & 1023;
    if (reference < 0 || slot >= RegistryTable::kSlots) return nullptr;
    RegistryEntry* node = table->heads[slot];
    for (int position = reference & 63; node != nullptr && position > 0; --position) node = node->next;
    return node;
}

unsigned nextMhegGroupNumber() {
    ++s_groupCounter;
    unsigned number = s_groupCounter;
    if (number >= 8191) s_groupCounter = 0;
    return number;
}

unsigned mhegGroupEngineRef(unsigned groupNumber) { return (groupNumber & 0x1FFF) << 16; }

unsigned mhegObjectEngineRef(unsigned groupNumber, RegistryTable* table, int number) {
    int reference = llhMakeRef(table, number);
    if (reference == RegistryTable::kAbsentRef) return mhegGroupEngineRef(groupNumber);
    return mhegGroupEngineRef(groupNumber) | unsigned(reference + 1);
}

unsigned mhegEngineRefGroup(unsigned engineRef) { return (engineRef >> 16) & 0x1FFF; }

RegistryEntry* mhegEngineRefEntry(RegistryTable* table, unsigned engineRef) {
    unsigned object = engineRef & 0xFFFF;
    if (object == 0) return nullptr;
    return llhRefToEntry(table, int(object - 1));
}
