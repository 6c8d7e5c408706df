#include "slx/servicelist/ServiceListSerialiser.h"

#include "porting/system/zaz_settings.h"
#include "profile/nvds/AnyStreamStorage.h"
#include "slx/servicelist/AnyServiceList.h"
#include "slx/servicelist/ServiceList.h"
#include "slx/servicelist/ServiceListNames.h"
#include "slx/servicelist/StoredRecord.h"
#include "utilities/QuoltTracer.h"

#include <vector>

namespace {

QuoltTracer s_tracer("slx/servicelistserialiser", false);

}  // namespace

ServiceListSerialiser::ServiceListSerialiser(AnyServiceList& applicationList, ServiceList& serviceList,
                                             AnyStreamStorage& storage)
    : m_applicationList(applicationList), m_serviceList(serviceList), m_storage(storage) {}

void ServiceListSerialiser::generateVersion(quolt::String& version) const {
    StoredRecord words(12);
    words.put32(4, m_applicationList.version());
    words.put32(8, m_serviceList.version());
    version.assign(reinterpret_cast<const char*>(words.bytes()), words.size());
}

bool ServiceListSerialiser::fail(const char* what, int index) {
    m_failure = "table 0: ";
    m_failure += what;
    if (index >= 0) {
        m_failure += " ";
        m_failure << index;
    }
    trace_output(&s_tracer, 1, 1, 0, trace_string("%s\n", m_failure.charArray()));
    return false;
}

bool ServiceListSerialiser::write() {
    m_failure.clear();
    m_serviceList.purgeList();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_WRITING, TABLE, version.charArray(), version.length())) {
        return fail("cannot be opened for writing");
    }
    const int maximum = ZAZ_SettingsMaxNumberOfServices();
    // The application's view without the temporary record of a direct-address selection.
    std::vector<int> positions;
    for (int p = 0; p < m_applicationList.size(); ++p) {
        if (m_applicationList.handle(p) != Service::TEMPORARY_HANDLE) positions.push_back(p);
    }
    int count = static_cast<int>(positions.size()) < maximum ? static_cast<int>(positions.size()) : maximum;
    StoredRecord countRecord(2);
    countRecord.put16BigEndian(0, static_cast<uint32_t>(count));
    bool ok = countRecord.writeTo(m_storage);
    for (int i = 0; ok && i < count; ++i) {
        int p = positions[static_cast<unsigned>(i)];
        ok = m_serviceList.write(m_applicationList.handle(p), m_storage) && m_applicationList.write(p, m_storage);
        if (!ok) fail("cannot write the service of position", p);
        m_storage.delimit();
    }
    for (ServiceListConstIterator it = m_serviceList.begin(), end = m_serviceList.end(); ok && count < maximum && it != end;
         ++it) {
        if (!it.uiDeleted() || it->handle() == Service::TEMPORARY_HANDLE) continue;
        ok = m_serviceList.write(it->handle(), m_storage);
        if (!ok) fail("cannot write the deleted service of handle", it->handle());
        m_storage.delimit();
        ++count;
    }
    if (!ok) {
        m_storage.discard();
        return false;
    }
    if (m_storage.close() != 1) return fail("cannot be stored");
    return true;
}

bool ServiceListSerialiser::read() {
    m_failure.clear();
    quolt::String version;
    generateVersion(version);
    if (!m_storage.open(AnyStreamStorage::MODE_READING, TABLE, version.charArray(), version.length())) {
        return fail("holds another version or is damaged");
    }
    StoredRecord countRecord(2);
    bool ok = countRecord.readFrom(m_storage);
    if (!ok) fail("has no count");
    const int count = static_cast<int>(countRecord.get16BigEndian(0));
    for (int i = 0; ok && i < count; ++i) {
        int handle = -1;
        if (m_storage.atEndOfStream()) {
            ok = fail("ends before record", i);
        } else if (!m_serviceList.read(handle, m_storage) || !m_applicationList.read(handle, m_storage)) {
            ok = fail("cannot read record", i);
        }
    }
    for (int i = count; ok && !m_storage.atEndOfStream(); ++i) {
        int handle = -1;
        if (!m_serviceList.read(handle, m_storage)) ok = fail("cannot read record", i);
    }
    m_storage.close();
    return ok;
}
