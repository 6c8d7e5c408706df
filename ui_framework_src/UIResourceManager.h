// UIResourceManager: the UI thread's door to the application's resource table. It knows the
// current table and the UI language and forwards lookups; without a table every lookup reports
// false or an empty result. UI thread only.
#ifndef UI_FRAMEWORK_SRC_UIRESOURCEMANAGER_H
#define UI_FRAMEWORK_SRC_UIRESOURCEMANAGER_H

#include "ui_framework_src/UIResourceTable.h"

class UIFrameworkTask;

class UIResourceManager {
public:
    explicit UIResourceManager(UIFrameworkTask* task);

    // Installs the table and initialises it, sets its palette 0 whatever the initialisation gave,
    // then decodes its fonts; false when the initialisation or the decoding fails.
    bool setCurrentResourceTable(UIResourceTable& table);
    // False without a table or when the table refuses; otherwise records the language ("und" for
    // none).
    bool setUILanguage(const LanguageCode* code);
    LanguageCode getUILanguage() const { return m_language; }
    // Writes nothing: this system has no language profile version.
    bool getLanguageProfileVersion(char* version) const;

    bool lookupString(int id, UString& text) const;
    // The empty text for an id the table does not hold, or without a table.
    UString lookupString(int id) const;
    bool lookupMenuResource(int id, UIMenuResource& resource) const;
    bool lookupDialogResource(int id, UIDialogResource& resource) const;
    bool lookupIFrameResource(int id, UIIFrameResource& resource) const;
    bool lookupImageResource(int id, UIImageResource& resource) const;
    bool lookupPaletteResource(int id, IVRAPaletteResource& resource) const;
    const UISystemEnvironmentResource* systemEnvironmentResource() const;
    UIResourceTable* currentResourceTable() const { return m_table; }

private:
    UIResourceTable* m_table;
    UIFrameworkTask* m_task;
    LanguageCode m_language;
};

#endif
