/*
 * Forwards each lookup to the current table, with a null check in front that gives the answer when
 * there is no table. The table is borrowed: only its address is kept and nothing here deletes it,
 * so it must outlive its use. setCurrentResourceTable() has to come before setUILanguage(), which
 * is refused until then.
 */
#include "ui_framework_src/UIResourceManager.h"

#include "ui_framework_src/UIFrameworkTask.h"

UIResourceManager::UIResourceManager(UIFrameworkTask* task) : m_table(nullptr), m_task(task), m_language("und") {}

bool UIResourceManager::setCurrentResourceTable(UIResourceTable& table) {
    // Stored before it is initialised, so the table stays current even when this method returns
    // false.
    m_table = &table;
    bool initialised = table.initialise();
    if (m_task != nullptr) m_task->setPalette(0);
    if (!initialised) return false;
    // Without a task no fonts can be decoded, so the result is false although the table is
    // installed.
    return m_task != nullptr && m_task->decodeFonts(table);
}

bool UIResourceManager::setUILanguage(const LanguageCode* code) {
    if (m_table == nullptr) return false;
    // The table is asked first; a refusal leaves the recorded language as it was.
    if (!m_table->setUILanguage(code)) return false;
    m_language = code != nullptr ? *code : LanguageCode("und");
    return true;
}

bool UIResourceManager::getLanguageProfileVersion(char*) const { return false; }

bool UIResourceManager::lookupString(int id, UString& text) const {
    return m_table != nullptr && m_table->lookupString(id, text);
}

UString UIResourceManager::lookupString(int id) const {
    UString text;
    // Drops whatever a failed lookup may have left in the text.
    if (!lookupString(id, text)) text.clear();
    return text;
}

bool UIResourceManager::lookupMenuResource(int id, UIMenuResource& resource) const {
    return m_table != nullptr && m_table->lookupMenuResource(id, resource);
}

bool UIResourceManager::lookupDialogResource(int id, UIDialogResource& resource) const {
    return m_table != nullptr && m_table->lookupDialogResource(id, resource);
}

bool UIResourceManager::lookupIFrameResource(int id, UIIFrameResource& resource) const {
    return m_table != nullptr && m_table->lookupIFrameResource(id, resource);
}

bool UIResourceManager::lookupImageResource(int id, UIImageResource& resource) const {
    return m_table != nullptr && m_table->lookupImageResource(id, resource);
}

bool UIResourceManager::lookupPaletteResource(int id, IVRAPaletteResource& resource) const {
    return m_table != nullptr && m_table->lookupPaletteResource(id, resource);
}

const UISystemEnvironmentResource* UIResourceManager::systemEnvironmentResource() const {
    return m_table != nullptr ? m_table->systemEnvironmentResource() : nullptr;
}
