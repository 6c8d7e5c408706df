// What the open internet browser does with a file its page asks to download: a type the media
// player can play opens the theme's video-player page in the page's window (which asks for the
// file's address through the plug-in interface), any other is refused (the engine notification
// handler then shows the download-error page). Used only on the browser command thread.
#ifndef DAVED_DAVEDDOWNLOADMANAGER_H
#define DAVED_DAVEDDOWNLOADMANAGER_H

#include "platform/browser/engine/DavedEngine.h"

#include <string>

class DavedDownloadManager {
public:
    // canPlay: the media layer's answer for a MIME type (HBB_DVB_MPCanPlayType by default).
    explicit DavedDownloadManager(bool (*canPlay)(const char* mime) = nullptr);
    ~DavedDownloadManager();
    bool handleDownloadEvent(GOGI_DavedWindow* window, const GOGI_DownloadData* download, GOGI_DAVED_EVENT event);
    // The last download (its own copy) or null.
    const GOGI_DownloadData* getLastDownloadData() const { return m_last ? &m_record : nullptr; }
    // Whether the media player plays a MIME type, as this manager judges it.
    bool canPlay(const char* mime) const { return mime && *mime && m_canPlay(mime); }
    // The engine's question for the open browser's page window (op_set_player_downloads): 1 when
    // the message processor's manager would take a download of the type, else 0; so such a page
    // comes to the manager instead of playing in the window.
    static int playerPlaysType(const char* mime);

    DavedDownloadManager(const DavedDownloadManager&) = delete;
    DavedDownloadManager& operator=(const DavedDownloadManager&) = delete;

private:
    void forget();
    bool (*m_canPlay)(const char*);
    bool m_last;
    GOGI_DownloadData m_record;
    std::string m_url, m_filename, m_mime;
};

#endif
