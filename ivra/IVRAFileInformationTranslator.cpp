#include "ivra/IVRAFileInformationTranslator.h"

#include <cstring>

IVRAFileInformationTranslator::IVRAFileInformationTranslator() { std::memset(&m_record, 0, sizeof m_record); }

IVRAFileInformation IVRAFileInformationTranslator::information() const {
    // The porting layer ends the name; a record filled by anyone else is ended here.
    char name[sizeof m_record.longName];
    std::memcpy(name, m_record.longName, sizeof name);
    name[sizeof name - 1] = '\0';
    uint64_t size = (static_cast<uint64_t>(m_record.sizeHigh) << 32) | m_record.sizeLow;
    return IVRAFileInformation(m_record.type == ZAZ_FS_TYPE_DIRECTORY, size, UString(name));
}
