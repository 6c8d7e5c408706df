/*
 * Each listed module is owned through a unique_ptr, so taking it off the list, by erase, clear or
 * destruction, also deletes it.
 */
#include "slx/dsmcc/GarbageModulesList.h"

#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/Module.h"

GarbageModulesList::GarbageModulesList() {}

GarbageModulesList::~GarbageModulesList() { clear(); }

void GarbageModulesList::add(std::unique_ptr<Module> module) {
    if (module) m_modules.push_back(std::move(module));
}

Module* GarbageModulesList::find(const BIOP_File* file) const {
    if (!file) return nullptr;
    for (const auto& module : m_modules)
        if (module.get() == file->GetModule()) return module.get();
    return nullptr;
}

void GarbageModulesList::clearUnlocked() {
    // erase already yields the next element, so the iterator is advanced by hand only past a
    // locked module.
    for (auto it = m_modules.begin(); it != m_modules.end();) {
        if ((*it)->IsLocked()) ++it;
        else it = m_modules.erase(it);
    }
}

void GarbageModulesList::clear() { m_modules.clear(); }
