// OpaqueData: the owner of at most one piece of caller data (AnyOpaqueDeletableData); it
// deletes what it holds on replacement, clearing and destruction.
#ifndef SLX_OPAQUEDATA_H
#define SLX_OPAQUEDATA_H

#include "slx/core/AnyOpaqueDeletableData.h"

class OpaqueData {
public:
    explicit OpaqueData(AnyOpaqueDeletableData* data = nullptr) : m_data(data) {}
    ~OpaqueData() { clear(); }

    // The data, still owned here.
    operator AnyOpaqueDeletableData*() const { return m_data; }
    // The data's identity; 0 without data.
    int identity() const { return m_data != nullptr ? m_data->identity() : 0; }
    // Keeps data, deleting what was held before unless it is the same object.
    void set(AnyOpaqueDeletableData* data);
    void clear();

private:
    OpaqueData(const OpaqueData&) = delete;
    OpaqueData& operator=(const OpaqueData&) = delete;

    AnyOpaqueDeletableData* m_data;
};

#endif
