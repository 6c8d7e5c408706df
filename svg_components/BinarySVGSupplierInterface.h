// BinarySVGSupplierInterface: the read-only table of the menu layouts built into the program, 287
// rows by index, each a layout name ending in ".svg", a pointer to the layout's first byte and its
// length. The rows are generated at build time from the text SVG files of svg_components/layouts
// (tools/svg-to-layouts.py) in the order of svg_components/layouts.txt; a name without a file has
// no data (a null pointer, length 0). The accessors do not check the index: callers keep it below
// getMaxFiles().
#ifndef SVG_COMPONENTS_BINARYSVGSUPPLIERINTERFACE_H
#define SVG_COMPONENTS_BINARYSVGSUPPLIERINTERFACE_H

#include <cstdint>

class BinarySVGSupplierInterface {
public:
    struct Row {
        const char* name;
        const unsigned char* data;
        uint32_t length;
    };

    static unsigned getMaxFiles();
    static const char* getName(unsigned index);
    static const unsigned char* getData(unsigned index);
    static uint32_t getDataLength(unsigned index);

private:
    // Defined in the generated table.
    static const Row kRows[];
    static const unsigned kRowCount;
};

#endif
