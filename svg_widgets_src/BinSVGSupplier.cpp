#include "svg_widgets_src/BinSVGSupplier.h"

#include "svg_components/BinarySVGSupplierInterface.h"
#include "svg_widgets_src/BinSVGContainer.h"

BinSVGSupplier::BinSVGSupplier() : m_count(int(BinarySVGSupplierInterface::getMaxFiles())), m_cache(new BinSVGContainer*[m_count]()) {}

BinSVGSupplier::~BinSVGSupplier() {
    for (int i = 0; i < m_count; ++i) delete m_cache[i];
    delete[] m_cache;
}

SVGContainer* BinSVGSupplier::getSVG(int index) {
    if (index < 0 || index >= m_count) return nullptr;
    if (m_cache[index] == nullptr) {
        BinSVGContainer* container = new BinSVGContainer;
        unsigned row = unsigned(index);
        container->setName(BinarySVGSupplierInterface::getName(row));
        container->setSVG(BinarySVGSupplierInterface::getData(row), long(BinarySVGSupplierInterface::getDataLength(row)));
        m_cache[index] = container;
    }
    return m_cache[index];
}

SVGContainer* BinSVGSupplier::getSVGXML(const UString&) { return nullptr; }
