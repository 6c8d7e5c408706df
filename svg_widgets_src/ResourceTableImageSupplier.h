// ResourceTableImageSupplier: the image resources of the UI application's resource table, by id
// or by name. The names are captured once, when the table is set; a later table changes nothing.
// Without a table every lookup fails.
#ifndef SVG_WIDGETS_SRC_RESOURCETABLEIMAGESUPPLIER_H
#define SVG_WIDGETS_SRC_RESOURCETABLEIMAGESUPPLIER_H

#include "svg_widgets_src/ImageSupplier.h"

#include <string>
#include <vector>

class ResourceTableImageSupplier : public ImageSupplier {
public:
    explicit ResourceTableImageSupplier(UIResourceTable* table);

    // The table's record; a GIF record (type 5) comes with a data length of 0.
    bool getImageResource(int id, UIImageResource& image) override;
    // The first image id of exactly that name, or -1.
    int getImageId(char* name) override;
    bool getImageResource(const UString& name, UIImageResource& image) override;
    void setResourceTable(UIResourceTable* table) override;
    int numberOfImages() const { return m_count; }

private:
    int idOf(const char* name) const;

    UIResourceTable* m_table = nullptr;
    int m_count = 0;
    std::vector<std::string> m_names;
};

#endif
