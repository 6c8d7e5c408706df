/*
 * Stores two lists in one stream: a count, then for each position of the application's view a
 * service record followed by the application list's own record, then services deleted in the UI as
 * service records alone. The reader relies on that order, since the count is what tells it where
 * the paired records end. The base class opens, closes and checks the stream.
 */
#include "slx/servicelist/ServiceListSerialiser.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

#include <vector>

namespace {

QuoltTracer s_tracer("slx/servicelistserialiser", false);

}  // namespace

ServiceListSerialiser::ServiceListSerialiser(AnyServiceList& applicationList, ServiceList& serviceList,
                                             AnyStreamStorage& storage)
    : StoredTableSerialiser(storage, TABLE, s_tracer), m_applicationList(applicationList), m_serviceList(serviceList) {}

void ServiceListSerialiser::generateVersion(quolt::String& version) const {
    // Both lists write into the stream, so the versions of both go into its version.
    versionOfWords(version, {0, m_applicationList.version(), m_serviceList.version()});
}

bool ServiceListSerialiser::write() {
    // Purges before the positions are collected and the stream is opened, so the purge takes
    // effect even when opening fails.
    m_serviceList.purgeList();
    if (!openForWriting()) return false;
    const int maximum = ZAZ_SettingsMaxNumberOfServices();
    // The application's view without the temporary record of a direct-address selection.
    std::vector<int> positions;
    for (int p = 0; p < m_applicationList.size(); ++p) {
        if (m_applicationList.handle(p) != Service::TEMPORARY_HANDLE) positions.push_back(p);
    }
    int count = static_cast<int>(positions.size()) < maximum ? static_cast<int>(positions.size()) : maximum;
    StoredRecord countRecord(2);
    // Counts only the paired records, high byte first: 300 is stored as the bytes 1 and 44.
    countRecord.put16BigEndian(0, static_cast<uint32_t>(count));
    bool ok = countRecord.writeTo(m_storage);
    for (int i = 0; ok && i < count; ++i) {
        // i counts stored records and p is the place in the application list. With the temporary
        // record at position 1 of three, positions holds 0 and 2, so i = 1 writes position 2.
        int p = positions[static_cast<unsigned>(i)];
        ok = m_serviceList.write(m_applicationList.handle(p), m_storage) && m_applicationList.write(p, m_storage);
        if (!ok) fail("cannot write the service of position", p);
        m_storage.delimit();
    }
    // count runs on from the paired records, so both groups together stay within maximum. With a
    // maximum of 100, 98 paired records and 5 deleted services, two deleted ones are written and
    // the stored count stays 98.
    for (ServiceListConstIterator it = m_serviceList.begin(), end = m_serviceList.end(); ok && count < maximum && it != end;
         ++it) {
        if (!it.uiDeleted() || it->handle() == Service::TEMPORARY_HANDLE) continue;
        ok = m_serviceList.write(it->handle(), m_storage);
        if (!ok) fail("cannot write the deleted service of handle", it->handle());
        m_storage.delimit();
        ++count;
    }
    return finishWriting(ok);
}

bool ServiceListSerialiser::read() {
    if (!openForReading()) return false;
    if (atEnd()) {
        closeReading();
        return nothingStored();
    }
    StoredRecord countRecord(2);
    if (!countRecord.readFrom(m_storage)) {
        fail("has no count");
        m_storage.close();
        return false;
    }
    const int count = static_cast<int>(countRecord.get16BigEndian(0));
    for (int i = 0; i < count; ++i) {
        int handle = -1;
        bool ok = !m_storage.atEndOfStream() || fail("ends before record", i);
        // The service list reads first because it fills in handle, which the application list's
        // read is then given.
        if (ok && !(m_serviceList.read(handle, m_storage) && m_applicationList.read(handle, m_storage))) ok = fail("cannot read record", i);
        if (!ok) {
            m_storage.close();
            return false;
        }
    }
    // What follows the paired records has no application part, so only the service list reads it.
    return readToEnd(count, [this] {
        int handle = -1;
        return m_serviceList.read(handle, m_storage);
    });
}
