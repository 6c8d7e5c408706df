/*
 * Turns the announced name into a path and probes the carousel for the first candidate that opens
 * as a file. When no name has been checked yet, search first opens the gateway itself, so that a
 * name can arrive through setName before the candidates are built. After a hit, m_found blocks
 * further searches until reset.
 */
#include "slx/dsmcc/MhegCarouselBootAppLocator.h"

#include "dsmcc_src/BIOP_File.h"
#include "dsmcc_src/BIOP_ID.h"
#include "dsmcc_src/FileRequest.h"
#include "dsmcc_src/Module.h"
#include "slx/dsmcc/Carousel.h"
#include "utilities/QuoltTracer.h"

#include <string>

#include <cstring>

static QuoltTracer s_tracer("dsmcc_carousel", false);

bool MhegCarouselBootAppLocator::setName(const char* name, unsigned length) {
    if (!name) return true;
    m_nameChecked = true;
    if (length == 0) {
        m_name[0] = 0;  // an empty fall-back: the search tries "/a" and "/startup"
        return true;
    }
    bool asIs = (length >= 1 && name[0] == '/') || (length >= 4 && std::memcmp(name, "DSM:", 4) == 0);
    // Counts the added slash and the terminator: "app" needs 5 bytes, "/app" also 5. The longest
    // name that fits is 127 bytes as it is, or 126 when the slash must be added.
    unsigned needed = length + (asIs ? 0 : 1) + 1;
    m_nameChecked = true;
    if (needed > kNameSize) {
        m_name[0] = 0;
        trace_output(&s_tracer, 4, 1, 0,
                     trace_string("boot application name of %u bytes refused (at most %u)\n", length,
                                  unsigned(kNameSize - 1)));
        return false;
    }
    unsigned at = 0;
    if (!asIs) m_name[at++] = '/';
    std::memcpy(m_name + at, name, length);
    m_name[at + length] = 0;
    return true;
}

namespace {

// Opens path synchronously; the object type and the error code it gave. A file found is closed
// again at its module.
FileRequest::object_type openOnce(Carousel& carousel, const std::string& path, DsmccError& error) {
    FileRequest request(quolt::String(path.c_str()), FileRequest::URGENT, -1, nullptr, nullptr, 0, false);
    request.setSynchronous(true);
    bool opened = carousel.openFile(request);
    error = request.GetErrorCode();
    // A failed open yields OBJECT_UNKNOWN, so it can never pass for a file in search.
    FileRequest::object_type type = opened ? request.GetObjectType() : FileRequest::OBJECT_UNKNOWN;
    BIOP_File* file = request.takeFilePtr();
    if (file) {
        // The carousel is told first, and the file's module only if the carousel answers false.
        // Both calls receive the file pointer, so they must come before the delete.
        if (!carousel.informCloseFile(file) && file->GetModule()) file->GetModule()->informCloseFile(file);
        delete file;
    }
    return type;
}

}  // namespace

bool MhegCarouselBootAppLocator::search(Carousel& carousel, AnyListener& listener) {
    if (m_found || !listener.bootSearchAllowed()) return false;
    const BIOP_ID* gateway = carousel.getServiceGateway();
    if (!gateway || !gateway->IsValid()) return false;
    Module* module = carousel.findModule(gateway->GetModuleID(), gateway->GetPid());
    // Returning here changes no state, so the search can simply be called again once the module is
    // complete.
    if (!module || module->GetPercentageComplete() != 100) return false;
    DsmccError error = DSMCC_NO_ERROR;
    if (!m_nameChecked) {
        openOnce(carousel, "", error);
        // Set even when the open failed or brought no name, so the gateway is opened for its name
        // only once per reset.
        m_nameChecked = true;
    }
    std::vector<std::string> candidates;
    if (m_name[0]) {
        // The name "/app" gives "/app", "/app/a" and "/app/startup", tried in that order.
        candidates = {m_name, std::string(m_name) + "/a", std::string(m_name) + "/startup"};
    } else {
        candidates = {"/a", "/startup"};
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (openOnce(carousel, candidates[i], error) == FileRequest::OBJECT_FILE) {
            // Set before the listener is told, so a search started from within the callback
            // returns at once.
            m_found = true;
            listener.bootApplicationFound(candidates[i].c_str(), carousel.getServiceIndex());
            return true;
        }
        // Without a name, "/startup" is tried only when "/a" reported an error.
        if (!m_name[0] && error == DSMCC_NO_ERROR) break;
    }
    return false;
}
