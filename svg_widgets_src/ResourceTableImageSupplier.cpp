/*
 * Copies the image names out of the table once, so that lookups by name search the copies and only
 * the record itself is fetched from the table.
 */
#include "svg_widgets_src/ResourceTableImageSupplier.h"

#include "ui_framework_src/UIResourceTable.h"
#include "utilities/UString.h"

ResourceTableImageSupplier::ResourceTableImageSupplier(UIResourceTable* table) { setResourceTable(table); }

void ResourceTableImageSupplier::setResourceTable(UIResourceTable* table) {
    // The first table that is not null stays for good; later calls change nothing.
    if (m_table != nullptr || table == nullptr) return;
    m_table = table;
    m_count = table->numImageResources();
    if (m_count < 0) m_count = 0;
    m_names.assign(size_t(m_count), std::string());
    for (int id = 0; id < m_count; ++id) {
        UIImageResource record;
        // An id without a record or name keeps its empty entry, so that the index still equals the
        // id.
        if (table->lookupImageResource(id, record) && record.name != nullptr) m_names[size_t(id)] = record.name;
    }
}

bool ResourceTableImageSupplier::getImageResource(int id, UIImageResource& image) {
    if (m_table == nullptr || !m_table->lookupImageResource(id, image)) return false;
    // A record of type 5 is handed out with length 0, whatever the table holds.
    if (image.type == 5) image.length = 0;
    return true;
}

int ResourceTableImageSupplier::idOf(const char* name) const {
    if (m_table == nullptr || name == nullptr) return -1;
    // Of two equal names, the lower id wins.
    for (int id = 0; id < m_count; ++id)
        if (m_names[size_t(id)] == name) return id;
    return -1;
}

int ResourceTableImageSupplier::getImageId(char* name) { return idOf(name); }

bool ResourceTableImageSupplier::getImageResource(const UString& name, UIImageResource& image) {
    int id = idOf(name.charArray());
    if (id < 0) return false;
    getImageResource(id, image);
    return true;
}
