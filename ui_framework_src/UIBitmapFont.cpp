#include "ui_framework_src/UIBitmapFont.h"

#include "hal/AnyFactory.h"
#include "ui_framework_src/UIResourceTable.h"
#include "utilities/QuoltTracer.h"

#include <cstring>
#include <new>

namespace {

QuoltTracer s_tracer("uibitmapfont", false);

}  // namespace

UIBitmapFont::UIBitmapFont() : m_count(0), m_fonts(nullptr) {}

UIBitmapFont::~UIBitmapFont() { deleteFonts(); }

void UIBitmapFont::deleteFonts() {
    while (m_count > 0) {
        --m_count;
        if (m_fonts != nullptr) delete m_fonts[m_count];
    }
    delete[] m_fonts;
    m_fonts = nullptr;
    m_count = 0;
}

int UIBitmapFont::systemFontSize(unsigned char b) {
    if (b < 24) return 22;
    if (b < 26) return 24;
    if (b < 31) return 26;
    if (b < 36) return 31;
    return 36;
}

hal::AnyBitmapFont* UIBitmapFont::decodeFont(const UIResourceTable& table, hal::AnyFactory& factory, int index) const {
    const unsigned char* descriptor = nullptr;
    if (!table.lookupFontResource(index, descriptor) || descriptor == nullptr) return nullptr;
    if (descriptor[0] == 0) return factory.createBitmapFont(24);
    if (descriptor[0] == 'E' && descriptor[1] == 'F') return factory.createBitmapFont(descriptor);
    if (descriptor[0] == 'S' && descriptor[1] == 'Y' && descriptor[2] == 'S') {
        return factory.createBitmapFont(systemFontSize(descriptor[3]));
    }
    if (descriptor[0] == 'F' && descriptor[1] == 'T') {
        const unsigned char* file = nullptr;
        if (!table.lookupFontFileData(index, file) || file == nullptr) return nullptr;
        unsigned int length = (unsigned(file[0]) << 24) | (unsigned(file[1]) << 16) | (unsigned(file[2]) << 8) | file[3];
        return factory.createFreetypeFont(descriptor, file + 4, length);
    }
    return nullptr;
}

bool UIBitmapFont::decodeFonts(const UIResourceTable& table, hal::AnyFactory& factory) {
    deleteFonts();
    int count = table.numFontResources();
    if (count <= 0) return true;
    m_fonts = new (std::nothrow) hal::AnyBitmapFont*[count];
    if (m_fonts == nullptr) return false;
    std::memset(m_fonts, 0, sizeof(hal::AnyBitmapFont*) * size_t(count));
    m_count = count;
    for (int i = 0; i < count; ++i) {
        m_fonts[i] = decodeFont(table, factory, i);
        if (m_fonts[i] == nullptr) {
            trace_output(&s_tracer, 2, 1, 0, trace_string("font %d of %d cannot be made: no fonts\n", i, count));
            deleteFonts();
            return false;
        }
    }
    return true;
}

hal::AnyBitmapFont* UIBitmapFont::getFont(unsigned int id) const {
    int index = int(id);
    if (m_fonts == nullptr || index < 0 || index >= m_count) return nullptr;
    return m_fonts[index];
}
