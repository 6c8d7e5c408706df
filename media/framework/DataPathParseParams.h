// A data path's selection of stream indexes (-1 not selected), which its parser consults.
#ifndef MEDIA_FRAMEWORK_DATAPATHPARSEPARAMS_H
#define MEDIA_FRAMEWORK_DATAPATHPARSEPARAMS_H

#include "media/framework/AnyParser.h"
#include "media/framework/AnyRawPacket.h"
#include "utilities/ZidadMutex.h"

namespace Media {

class DataPathParseParams : public AnyParseParams {
public:
    DataPathParseParams();
    bool initialise() { return m_lock.initialise(); }
    // True when the index changed.
    bool setIndexForType(int type, int index);
    void removeIndexForType(int type) { setIndexForType(type, -1); }
    bool hasIndexForType(int type);
    bool hasAnyIndex();
    void clearIndices();
    int indexForType(int type) override;
    bool isChanged() override;

private:
    int m_index[STREAM_TYPE_COUNT];
    bool m_changed = true;
    ZidadMutex m_lock;
};

}  // namespace Media

#endif
