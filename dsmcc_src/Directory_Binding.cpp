#include "dsmcc_src/Directory_Binding.h"

#include "dsmcc_src/AnyModuleCarousel.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/FileRequest.h"
#include "slx/core/BitReader.h"

#include <cstring>

namespace {

// The text of id bytes: the bytes less one trailing zero.
std::string textOf(const unsigned char* bytes, unsigned length) {
    if (length > 0 && bytes[length - 1] == 0) --length;
    return std::string(reinterpret_cast<const char*>(bytes), length);
}

// A name that can stand as one path component.
bool isSafeName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

bool Directory_Binding::LoadsFromStream(const unsigned char* bytes, unsigned length) {
    Clear();
    m_size = 0;
    BitReader r(bytes, length);
    m_nameComponents = r.getUInt8();
    unsigned idLength = r.getUInt8();
    if (r.error() || !r.canRead(idLength)) return false;
    m_name = textOf(r.current(), idLength);
    r.skip(idLength);
    unsigned kindLength = r.getUInt8();
    if (r.error() || !r.canRead(kindLength)) return false;
    std::string kind = textOf(r.current(), kindLength);
    r.skip(kindLength);
    m_bindingType = r.getUInt8();
    if (r.error() || !m_ior.LoadsFromStream(r.current(), r.remaining())) return false;
    r.skip(m_ior.GetPayloadStart());
    m_objectInfoLength = r.getUInt16();
    r.skip(m_objectInfoLength);
    if (r.error()) return false;
    m_size = r.position();
    if (kind == "fil") m_kind = BIOP_FILE;
    else if (kind == "dir") m_kind = BIOP_DIRECTORY;
    else if (kind == "str") m_kind = BIOP_STREAM;
    else if (kind == "ste") m_kind = BIOP_STREAM_EVENT;
    else return false;
    m_nameValid = isSafeName(m_name);
    setLoaded(true);
    return true;
}

bool Directory_Binding::moduleDetails(unsigned& diiPid, unsigned& ddbPid, unsigned& timeoutMs) {
    diiPid = m_carousel->getPidFromAssociationTag(m_ior.GetAssociationTag());
    if (diiPid == 0x2000) return false;
    return m_carousel->getModuleDetailsFromDIIPid(diiPid, m_ior.GetModuleId(), &ddbPid, &timeoutMs);
}

bool Directory_Binding::OpenFile(FileRequest& request) {
    if (m_carousel == nullptr) return false;
    if (m_ior.IsLiteOptions()) {
        request.setCarouselId(m_ior.IsValid() ? m_ior.GetCarouselId() : 0);
        DIRU_DVBService service;
        if (m_ior.getDvbService(service)) request.SetDvbService(service);
        request.setLiteOptionsProfileBody(true);
        request.SetErrorCode(DSMCC_NO_ERROR);
        return true;
    }
    unsigned diiPid = 0, ddbPid = 0, timeoutMs = 0;
    if (moduleDetails(diiPid, ddbPid, timeoutMs)) {
        BIOP_ID id(m_carousel, m_ior.GetModuleId(), m_ior.GetObjectKey(), ddbPid, diiPid);
        return id.OpenFile(request, timeoutMs);
    }
    if (diiPid == 0x2000) {
        m_carousel->reportError(5, m_ior.GetAssociationTag());
        return false;
    }
    request.SetTimeout(m_ior.GetModuleId(), true, m_ior.GetTimeoutMs());
    m_carousel->requestDII(m_ior.GetModuleId(), diiPid, request.IsUrgent(), m_ior.GetTimeoutMs());
    return false;
}

bool Directory_Binding::DumpAllObjectsToFile(const std::string& parentPath, ObjectPath& onPath) {
    if (!IsValid() || parentPath.empty() || m_carousel == nullptr || m_ior.IsLiteOptions()) return true;
    // Checked here again, where the broadcast name becomes part of a path of the host.
    if (!isSafeName(m_name)) return false;
    unsigned diiPid = 0, ddbPid = 0, timeoutMs = 0;
    if (!moduleDetails(diiPid, ddbPid, timeoutMs)) return true;
    BIOP_ID child(m_carousel, m_ior.GetModuleId(), m_ior.GetObjectKey(), ddbPid, diiPid);
    return child.DumpAllObjectsToFile(parentPath + "/" + m_name, onPath);
}
