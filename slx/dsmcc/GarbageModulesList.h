// GarbageModulesList: the modules a session's module tables dropped while a file of theirs was
// still open. Each stays here until nothing holds it (no open file, no lock) and is then deleted.
// Runs under the engine's main mutex.
#ifndef SLX_DSMCC_GARBAGEMODULESLIST_H
#define SLX_DSMCC_GARBAGEMODULESLIST_H

#include <memory>
#include <vector>

class BIOP_File;
class Module;

class GarbageModulesList {
public:
    GarbageModulesList();
    ~GarbageModulesList();

    void add(std::unique_ptr<Module> module);
    // The listed module the file belongs to; null when none.
    Module* find(const BIOP_File* file) const;
    // Deletes every module that is no longer locked; keeps the others.
    void clearUnlocked();
    void clear();
    unsigned size() const { return unsigned(m_modules.size()); }

private:
    GarbageModulesList(const GarbageModulesList&) = delete;
    GarbageModulesList& operator=(const GarbageModulesList&) = delete;

    std::vector<std::unique_ptr<Module>> m_modules;
};

#endif
