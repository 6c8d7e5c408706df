#include "mheg/host/MhegApplicationStack.h"

#include <vector>

namespace {

struct StackEntry {
    quolt::String name;
    HybridMappingTable table;
};

std::vector<StackEntry>& stack() {
    static std::vector<StackEntry> entries;
    return entries;
}

}  // namespace

bool m5Push(const quolt::String& name, const HybridMappingTable& table) {
    if (stack().size() >= kMhegApplicationStackDepth) return false;
    stack().push_back({name, table});
    return true;
}

bool m5Pop(quolt::String& name, HybridMappingTable& table) {
    name = quolt::String("");
    table.reset("DSM://");
    if (stack().empty()) return false;
    name = stack().back().name;
    table = stack().back().table;
    stack().pop_back();
    return true;
}

void m5Clear() {
    quolt::String name;
    HybridMappingTable table;
    while (m5Pop(name, table)) {
    }
}

bool m5StackEmpty() { return stack().empty(); }
bool m5StackFull() { return stack().size() > kMhegApplicationStackDepth - 1; }
unsigned m5StackDepth() { return unsigned(stack().size()); }
