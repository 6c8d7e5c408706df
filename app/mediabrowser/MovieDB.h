// MovieDB: the film details of one video file from an online film database service, kept in a
// cache folder on the recording drive: the search answer as "<name>.xml" and the poster as
// "<name>.jpg". Runs synchronously on the caller's (UI) thread. The service's base URL (https
// unless the setting names http) and its key are profile settings; without both no lookup is made.
// Answers are stored only when whole (status 200, within their size bound) and are parsed without
// network access or entity expansion.
#ifndef APP_MEDIABROWSER_MOVIEDB_H
#define APP_MEDIABROWSER_MOVIEDB_H

#include "utilities/UString.h"

#include <string>

class MovieDB {
public:
    enum movieDBCode {
        REQUEST_COMPLETED = 0,
        FAILED_TO_OPEN = 1,
        FAILED_TO_FIND_ELEMENT = 2,
        FAILED_TO_FIND_MOVIE = 3,
        FAILED_TO_COMPLETE_REQUEST = 4
    };
    enum : unsigned { XML_LIMIT = 1u << 20, POSTER_LIMIT = 4u << 20, NAME_LIMIT = 100 };
    static const char* const kCacheFolder;

    // The service from the profile (Config/MovieDatabase Host and ApiKey).
    explicit MovieDB(const UString& fileName);
    // The given service; the cache folder in drive form, ending in "/".
    MovieDB(const UString& fileName, const UString& serviceBase, const UString& key, const UString& cacheFolder);

    static const char* movieDBCodeToStr(int code);
    // Whether a service and a key are configured.
    bool isConfigured() const;

    // The cache file name: the file name without its extension, lower case, spaces as ".", only
    // letters, digits, ".", "-", "_" and non-ASCII characters kept, no leading ".", at most 100
    // bytes with the extension.
    UString normalizedFilename(const UString& extension) const;
    // The search URL for the file name without its extension, the term percent-encoded.
    UString createSearchUrl(const UString& fileName) const;
    // Fetches url into the cache file; 0 when the whole answer (status 200, within limit bytes)
    // is stored, else 4 and nothing is left in the cache.
    int httpRequest(const UString& url, const UString& cacheFileName, unsigned limit = POSTER_LIMIT);
    int parseXMLFile(const UString& cacheFileName);
    int requestAndParseXml();
    void deleteFile(const UString& cacheFileName);
    // The platform path of a cache file ("" when the drive is not there).
    std::string cachePlatformPath(const UString& cacheFileName) const;

    UString getTitle() const { return m_title; }
    UString getRating() const { return m_rating; }
    UString getReleaseDate() const { return m_releaseDate; }
    UString getCertificate() const { return m_certificate; }
    UString getOverview() const { return m_overview; }
    UString getImageUrl() const { return m_posterCover; }
    int getFilmId() const { return m_filmId; }

    // The percent-encoding of a text's UTF-8 bytes, RFC 3986 unreserved characters kept.
    static std::string percentEncoded(const UString& text);

private:
    UString baseName() const;

    UString m_backdropThumb, m_backdropPoster, m_backdropW1280, m_backdropOriginal;
    UString m_posterThumb, m_posterCover, m_posterW342, m_posterMid;
    UString m_title;
    int m_filmId;
    UString m_overview, m_rating, m_releaseDate, m_certificate;
    UString m_fileName;
    UString m_serviceBase;
    UString m_key;
    UString m_cacheFolder;
};

#endif
