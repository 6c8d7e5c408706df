// The open internet browser's downloads: see DavedDownloadManager.h.
#include "daved/DavedDownloadManager.h"

#include "daved/BrowserCommand.h"
#include "daved/DavedMessageProcessor.h"
#include "hbb_src/HbbDvb.h"
#include "utilities/QuoltTracer.h"

namespace {

QuoltTracer s_tracer("daved/operadownloadmanager", false);

bool mediaCanPlay(const char* mime) { return HBB_DVB_MPCanPlayType(mime, 0, nullptr); }

}  // namespace

DavedDownloadManager::DavedDownloadManager(bool (*canPlay)(const char*))
    : m_canPlay(canPlay ? canPlay : mediaCanPlay), m_last(false), m_record() {}

DavedDownloadManager::~DavedDownloadManager() { forget(); }

// The pointers in m_record lead into the three strings, so record and strings are emptied together
// and m_last goes false first.
void DavedDownloadManager::forget() {
    m_last = false;
    m_record = GOGI_DownloadData();
    m_url.clear();
    m_filename.clear();
    m_mime.clear();
}

bool DavedDownloadManager::handleDownloadEvent(GOGI_DavedWindow* window, const GOGI_DownloadData* download, GOGI_DAVED_EVENT) {
    forget();
    if (!download) return false;
    m_record = *download;
    // The texts are copied because the record outlives the call. The struct copy above still holds
    // the caller's pointers, so each is redirected to this object's string, and a null one stays
    // null rather than becoming an empty text.
    m_url = download->url ? download->url : "";
    m_filename = download->filename ? download->filename : "";
    m_mime = download->mimeType ? download->mimeType : "";
    m_record.url = download->url ? m_url.c_str() : nullptr;
    m_record.filename = download->filename ? m_filename.c_str() : nullptr;
    m_record.mimeType = download->mimeType ? m_mime.c_str() : nullptr;
    // Set before the type is judged, so getLastDownloadData() also gives a download that is then
    // refused.
    m_last = true;
    bool playable = canPlay(m_mime.c_str());
    trace_output(&s_tracer, 3, 1, 0, trace_string("download %s (%s): %s\n", m_url.c_str(), m_mime.c_str(), playable ? "video player" : "refused"));
    if (!playable) return false;
    // Without a processor or a VIDEO_PLAYER entry in the layout the answer is false, the same as
    // for a type that cannot be played.
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    if (!processor) return false;
    const char* page = processor->getLayoutValue("VIDEO_PLAYER");
    if (!page) return false;
    return processor->sendCommand(new WindowOpenUrlCommand(*processor, window, processor->convertLayoutFileNameToURL(page)));
}

// Null and empty types give 0, as does a processor that has no download manager.
int DavedDownloadManager::playerPlaysType(const char* mime) {
    DavedMessageProcessor* processor = DavedMessageProcessor::existingInstance();
    DavedDownloadManager* downloads = processor ? processor->getDownloadManager() : nullptr;
    return downloads && downloads->canPlay(mime) ? 1 : 0;
}
