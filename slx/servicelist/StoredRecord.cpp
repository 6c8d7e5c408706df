/*
 * Transfers m_size bytes only, so the unused tail of the buffer stays out of the stream.
 */
#include "slx/servicelist/StoredRecord.h"

#include "slx/servicelist/ServiceListNames.h"

bool StoredRecord::writeTo(AnyStreamStorage& storage) const { return sl::writeBytes(storage, m_bytes, m_size); }

bool StoredRecord::readFrom(AnyStreamStorage& storage) { return sl::readBytes(storage, m_bytes, m_size); }
