// IVRAFileInformationTranslator: the porting layer's find and stat record, cleared on
// construction, and its conversion into the control API's file information: a directory when the
// record's type word is 0, the record's name, its 64-bit size.
#ifndef IVRA_IVRAFILEINFORMATIONTRANSLATOR_H
#define IVRA_IVRAFILEINFORMATIONTRANSLATOR_H

#include "ivra/IVRAFileInformation.h"
#include "porting/system/zaz_filesystem.h"

class IVRAFileInformationTranslator {
public:
    IVRAFileInformationTranslator();

    ZAZ_FsStatBuffer* record() { return &m_record; }
    IVRAFileInformation information() const;

private:
    ZAZ_FsStatBuffer m_record;
};

#endif
