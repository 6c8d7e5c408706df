#include "app/mediabrowser/MovieDB.h"

#include "ivra/IVRAFilePath.h"
#include "network/CurlEasyWrapper.h"
#include "network/CurlWrapper.h"
#include "porting/system/zaz_filesystem.h"
#include "profile/ProfileAccessors.h"
#include "utilities/AnyDataSink.h"
#include "utilities/QuoltTracer.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {
QuoltTracer s_tracer("app/mediabrowser/moviedb", true);

const char* const SEARCH_PATH = "/2.1/Movie.search/en/xml/";
const long TRANSFER_TIMEOUT_S = 10;

// Writes a transfer's body to a file, refusing (and so ending the transfer) past the limit.
class BoundedFileSink : public AnyDataSink {
public:
    BoundedFileSink(std::FILE* file, unsigned limit) : m_file(file), m_limit(limit), m_size(0), m_overflow(false), m_failed(false) {}
    void writeStart(unsigned, bool) override {}
    unsigned write(const void* bytes, unsigned n) override {
        if (m_size + uint64_t(n) > m_limit) {
            m_overflow = true;
            return 0;
        }
        size_t written = std::fwrite(bytes, 1, n, m_file);
        m_size += written;
        if (written != n) m_failed = true;
        return unsigned(written);
    }
    bool whole() const { return !m_overflow && !m_failed; }

private:
    std::FILE* m_file;
    unsigned m_limit;
    uint64_t m_size;
    bool m_overflow;
    bool m_failed;
};

bool named(xmlNode* node, const char* prefix, const char* local) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return false;
    const char* name = reinterpret_cast<const char*>(node->name);
    if (prefix == nullptr) return std::strcmp(name, local) == 0;
    if (node->ns != nullptr && node->ns->prefix != nullptr && std::strcmp(reinterpret_cast<const char*>(node->ns->prefix), prefix) == 0 &&
        std::strcmp(name, local) == 0)
        return true;
    // An undeclared prefix stays part of the name.
    std::string full = std::string(prefix) + ":" + local;
    return full == name;
}

xmlNode* child(xmlNode* parent, const char* prefix, const char* local) {
    for (xmlNode* n = parent != nullptr ? parent->children : nullptr; n != nullptr; n = n->next)
        if (named(n, prefix, local)) return n;
    return nullptr;
}

xmlNode* firstElement(xmlNode* first) {
    for (xmlNode* n = first; n != nullptr; n = n->next)
        if (n->type == XML_ELEMENT_NODE) return n;
    return nullptr;
}

UString textOf(xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    UString text(content != nullptr ? reinterpret_cast<const char*>(content) : "");
    xmlFree(content);
    return text;
}

UString attribute(xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    UString text(value != nullptr ? reinterpret_cast<const char*>(value) : "");
    xmlFree(value);
    return text;
}

bool webUrl(const UString& url) {
    const char* u = url.charArray();
    return strncasecmp(u, "http://", 7) == 0 || strncasecmp(u, "https://", 8) == 0;
}

UString profileText(bool (*accessor)(char*)) {
    char buffer[260] = {0};
    if (!accessor(buffer)) return UString();
    return UString(buffer);
}

}  // namespace

const char* const MovieDB::kCacheFolder = "0,b:/video/movie_poster/";

MovieDB::MovieDB(const UString& fileName)
    : MovieDB(fileName, profileText(Profile_GetMovieDatabaseHost), profileText(Profile_GetMovieDatabaseKey), UString(kCacheFolder)) {}

MovieDB::MovieDB(const UString& fileName, const UString& serviceBase, const UString& key, const UString& cacheFolder)
    : m_filmId(0), m_fileName(fileName), m_serviceBase(serviceBase), m_key(key), m_cacheFolder(cacheFolder) {}

const char* MovieDB::movieDBCodeToStr(int code) {
    switch (code) {
    case REQUEST_COMPLETED: return "request_completed";
    case FAILED_TO_OPEN: return "failed_to_open";
    case FAILED_TO_FIND_ELEMENT: return "failed_to_find_element";
    case FAILED_TO_FIND_MOVIE: return "failed_to_find_movie";
    case FAILED_TO_COMPLETE_REQUEST: return "failed_to_complete_request";
    default: return "(unknown)";
    }
}

bool MovieDB::isConfigured() const { return !m_serviceBase.isEmpty() && !m_key.isEmpty(); }

UString MovieDB::baseName() const {
    // Only the part after the last "." is dropped; a name without "." is used whole.
    int dot = m_fileName.reverseFind(".");
    return dot > 0 ? m_fileName.left(unsigned(dot)) : m_fileName;
}

UString MovieDB::normalizedFilename(const UString& extension) const {
    UString lower = baseName();
    lower.toLower();
    std::string safe;
    const char* bytes = lower.charArray();
    for (unsigned i = 0; i < lower.byteLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == ' ') c = '.';
        bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_' || c >= 0x80;
        if (!keep) continue;
        if (c == '.' && safe.empty()) continue;
        safe.push_back(char(c));
    }
    size_t room = NAME_LIMIT > extension.byteLength() ? NAME_LIMIT - extension.byteLength() : 0;
    if (safe.size() > room) {
        size_t cut = room;
        // Never half a UTF-8 character.
        while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
        safe.resize(cut);
    }
    if (safe.empty()) safe = "film";
    UString name(safe.c_str());
    name += extension;
    return name;
}

std::string MovieDB::percentEncoded(const UString& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    const char* bytes = text.charArray();
    for (unsigned i = 0; i < text.byteLength(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

UString MovieDB::createSearchUrl(const UString& fileName) const {
    int dot = fileName.reverseFind(".");
    UString term = dot > 0 ? fileName.left(unsigned(dot)) : fileName;
    std::string base = m_serviceBase.charArray();
    // A bare host name gets the verified https scheme; http only when the setting says so.
    if (base.find("://") == std::string::npos) base = "https://" + base;
    while (!base.empty() && base.back() == '/') base.pop_back();
    std::string url = base + SEARCH_PATH + percentEncoded(m_key) + "/" + percentEncoded(term);
    return UString(url.c_str());
}

std::string MovieDB::cachePlatformPath(const UString& cacheFileName) const {
    std::string spec = std::string(m_cacheFolder.charArray()) + cacheFileName.charArray();
    char platform[ZAZ_FS_PATH_SIZE] = {0};
    if (ZAZ_FsFilespecToPlatformPath(spec.c_str(), platform) != ZAZ_FS_OK) return std::string();
    return platform;
}

int MovieDB::httpRequest(const UString& url, const UString& cacheFileName, unsigned limit) {
    std::string target = cachePlatformPath(cacheFileName);
    if (target.empty() || !webUrl(url)) return FAILED_TO_COMPLETE_REQUEST;
    if (!Curl::Wrapper::instance().initialise()) return FAILED_TO_COMPLETE_REQUEST;
    std::string part = target + ".part";
    std::FILE* file = std::fopen(part.c_str(), "wb");
    if (file == nullptr) return FAILED_TO_COMPLETE_REQUEST;
    BoundedFileSink sink(file, limit);
    long status = 0;
    Curl::Status result = Curl::STATUS_NOT_STARTED;
    {
        Curl::EasyWrapper transfer;
        if (transfer.create() && transfer.prepareGet(url.charArray(), nullptr, nullptr, &sink)) {
            curl_easy_setopt(static_cast<CURL*>(transfer.easyHandle()), CURLOPT_TIMEOUT, TRANSFER_TIMEOUT_S);
            result = transfer.perform(&status);
        }
    }
    bool closed = std::fclose(file) == 0;
    if (result != Curl::STATUS_OK || status != 200 || !sink.whole() || !closed) {
        trace_output(&s_tracer, 2, 1, 0, trace_string("lookup transfer for %s not kept (result %d, status %ld)\n", cacheFileName.charArray(), int(result), status));
        std::remove(part.c_str());
        return FAILED_TO_COMPLETE_REQUEST;
    }
    if (std::rename(part.c_str(), target.c_str()) != 0) {
        std::remove(part.c_str());
        return FAILED_TO_COMPLETE_REQUEST;
    }
    return REQUEST_COMPLETED;
}

int MovieDB::parseXMLFile(const UString& cacheFileName) {
    std::string path = cachePlatformPath(cacheFileName);
    if (path.empty()) return FAILED_TO_OPEN;
    // No network, no entity expansion, no external DTD.
    xmlDoc* doc = xmlReadFile(path.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (doc == nullptr) return FAILED_TO_OPEN;
    int code = REQUEST_COMPLETED;
    xmlNode* root = xmlDocGetRootElement(doc);
    xmlNode* total = child(root, "opensearch", "totalResults");
    xmlNode* movies = child(root, nullptr, "movies");
    xmlNode* film = movies != nullptr ? firstElement(movies->children) : nullptr;
    if (root == nullptr) {
        code = FAILED_TO_FIND_ELEMENT;
    } else if (total == nullptr || std::atoi(textOf(total).charArray()) == 0) {
        code = FAILED_TO_FIND_MOVIE;
    } else if (film == nullptr) {
        code = FAILED_TO_FIND_ELEMENT;
    } else {
        if (xmlNode* n = child(film, nullptr, "name")) m_title = textOf(n);
        if (xmlNode* n = child(film, nullptr, "id")) m_filmId = std::atoi(textOf(n).charArray());
        if (xmlNode* n = child(film, nullptr, "overview")) m_overview = textOf(n);
        if (xmlNode* n = child(film, nullptr, "rating")) m_rating = textOf(n);
        if (xmlNode* n = child(film, nullptr, "certification")) m_certificate = textOf(n);
        xmlNode* released = child(film, nullptr, "released");
        if (released == nullptr) {
            code = FAILED_TO_FIND_ELEMENT;
        } else {
            m_releaseDate = textOf(released);
            xmlNode* images = child(film, nullptr, "images");
            for (xmlNode* n = images != nullptr ? images->children : nullptr; n != nullptr; n = n->next) {
                if (n->type != XML_ELEMENT_NODE) continue;
                UString url = attribute(n, "url");
                UString type = attribute(n, "type");
                UString size = attribute(n, "size");
                struct Slot {
                    const char* type;
                    const char* size;
                    UString* field;
                } slots[] = {{"poster", "thumb", &m_posterThumb},     {"poster", "cover", &m_posterCover},     {"poster", "w342", &m_posterW342},
                             {"poster", "mid", &m_posterMid},         {"backdrop", "thumb", &m_backdropThumb}, {"backdrop", "poster", &m_backdropPoster},
                             {"backdrop", "w1280", &m_backdropW1280}, {"backdrop", "original", &m_backdropOriginal}};
                for (const Slot& s : slots)
                    if (type.compare(s.type) == 0 && size.compare(s.size) == 0) *s.field = url;
            }
        }
    }
    xmlFreeDoc(doc);
    return code;
}

int MovieDB::requestAndParseXml() {
    if (!isConfigured()) return FAILED_TO_COMPLETE_REQUEST;
    UString xml = normalizedFilename(".xml");
    UString jpg = normalizedFilename(".jpg");
    trace_output(&s_tracer, 3, 1, 0, trace_string("looking up %s\n", xml.charArray()));
    int code = httpRequest(createSearchUrl(m_fileName), xml, XML_LIMIT);
    if (code != REQUEST_COMPLETED) {
        deleteFile(xml);
        return code;
    }
    code = parseXMLFile(xml);
    if (code != REQUEST_COMPLETED) {
        deleteFile(xml);
        return code;
    }
    if (httpRequest(getImageUrl(), jpg, POSTER_LIMIT) != REQUEST_COMPLETED) {
        deleteFile(jpg);
        return FAILED_TO_COMPLETE_REQUEST;
    }
    return REQUEST_COMPLETED;
}

void MovieDB::deleteFile(const UString& cacheFileName) {
    std::string spec = std::string(m_cacheFolder.charArray()) + cacheFileName.charArray();
    IVRAFilePath(spec.c_str()).deleteFile();
}
