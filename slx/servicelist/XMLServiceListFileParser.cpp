#include "slx/servicelist/XMLServiceListFileParser.h"

#include "utilities/QuoltTracer.h"
#include "utilities/UString.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/stat.h>

namespace {

QuoltTracer s_tracer("xmlservicelistfileparser", false);

struct DocumentDeleter {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
typedef std::unique_ptr<xmlDoc, DocumentDeleter> Document;

struct ContextDeleter {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};

// Set by the entity declaration handler of the parse running on this thread.
thread_local bool t_entityDeclared = false;

// An entity declaration stops the parse at once: the document is refused before any reference to
// the entity is met.
void refuseEntity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    t_entityDeclared = true;
    xmlStopParser(static_cast<xmlParserCtxt*>(context));
}

// The file's bytes, unless it is larger than the parser reads (reported) or cannot be read.
bool readFile(const UString& path, std::string* text) {
    FILE* file = fopen(path.charArray(), "rb");
    if (file == nullptr) return false;  // no file: nothing to report, it may come later
    struct stat status;
    if (fstat(fileno(file), &status) == 0 && status.st_size > XMLServiceListFileParser::MAX_FILE_BYTES) {
        fclose(file);
        trace_output(&s_tracer, 1, 1, 0,
                     trace_string("%s: %lld bytes, more than the %d read: refused\n", path.charArray(),
                                  static_cast<long long>(status.st_size), XMLServiceListFileParser::MAX_FILE_BYTES));
        return false;
    }
    char buffer[4096];
    size_t n;
    // A file that grows while it is read is cut at the limit, and then refused.
    while (text->size() <= XMLServiceListFileParser::MAX_FILE_BYTES && (n = fread(buffer, 1, sizeof buffer, file)) > 0) {
        text->append(buffer, n);
    }
    bool failed = ferror(file) != 0;
    fclose(file);
    if (text->size() > XMLServiceListFileParser::MAX_FILE_BYTES) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: more than %d bytes: refused\n", path.charArray(), XMLServiceListFileParser::MAX_FILE_BYTES));
        return false;
    }
    return !failed;
}

// Loads the file; null (and a trace line naming the fault) when it does not parse.
//
// The file's bytes are taken as they are, whatever encoding it declares, as the service finder
// expects: the document is read as ISO-8859-1, in which every byte is one character, and every
// text taken from it is turned back into those bytes (bytes()). So a name in UTF-8 comes back in
// UTF-8, and a name in a single-byte character set comes back unchanged instead of making the
// whole file unreadable. A leading UTF-8 byte order mark is passed over.
Document load(const UString& path) {
    std::string text;
    if (!readFile(path, &text)) return Document();
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::unique_ptr<xmlParserCtxt, ContextDeleter> context(xmlNewParserCtxt());
    if (!context || context->sax == nullptr) return Document();
    context->sax->entityDecl = refuseEntity;
    t_entityDeclared = false;
    Document doc(xmlCtxtReadMemory(context.get(), text.data() + start, static_cast<int>(text.size() - start), path.charArray(),
                                   "ISO-8859-1", XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC));
    if (t_entityDeclared) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: declares entities: refused\n", path.charArray()));
        return Document();
    }
    if (!doc) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        trace_output(&s_tracer, 1, 1, 0,
                     trace_string("%s: line %d: %s", path.charArray(), error != nullptr ? error->line : 0,
                                  error != nullptr && error->message != nullptr ? error->message : "cannot be read\n"));
    }
    return doc;
}

// The bytes of the file behind a text of the document: each character below 256 (every one the
// file's bytes make, the document being read as ISO-8859-1) is that byte again. A character
// reference beyond them ("&#x20AC;") stays in UTF-8.
quolt::String bytes(const xmlChar* text) {
    std::string out;
    for (const unsigned char* p = text; *p != 0; ++p) {
        if ((*p == 0xC2 || *p == 0xC3) && (p[1] & 0xC0) == 0x80) {
            out += static_cast<char>(((*p & 0x1F) << 6) | (p[1] & 0x3F));
            ++p;
        } else {
            out += static_cast<char>(*p);
        }
    }
    return quolt::String(out.data(), static_cast<unsigned>(out.size()));
}

// The element's name as written: "prefix:name" when it has a namespace prefix.
bool named(const xmlNode* node, const char* name) {
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return false;
    const char* local = reinterpret_cast<const char*>(node->name);
    if (node->ns != nullptr && node->ns->prefix != nullptr) {
        const char* prefix = reinterpret_cast<const char*>(node->ns->prefix);
        size_t length = strlen(prefix);
        return strncmp(name, prefix, length) == 0 && name[length] == ':' && strcmp(name + length + 1, local) == 0;
    }
    return strcmp(name, local) == 0;
}

const xmlNode* firstChild(const xmlNode* parent, const char* name) {
    if (parent == nullptr) return nullptr;
    for (const xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (named(child, name)) return child;
    }
    return nullptr;
}

bool attribute(const xmlNode* node, const char* name, quolt::String& value) {
    xmlChar* text = xmlGetNoNsProp(node, reinterpret_cast<const xmlChar*>(name));
    if (text == nullptr) {
        value.clear();
        return false;
    }
    value = bytes(text);
    xmlFree(text);
    return true;
}

// The leading decimal number of a text (0 when there is none), held within 32 bits.
int number(const char* text) {
    long value = strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

int numberAttribute(const xmlNode* node, const char* name) {
    quolt::String text;
    return attribute(node, name, text) ? number(text.charArray()) : 0;
}

quolt::String textAttribute(const xmlNode* node, const char* name) {
    quolt::String text;
    attribute(node, name, text);
    return text;
}

quolt::String content(const xmlNode* node) {
    xmlChar* text = xmlNodeGetContent(node);
    quolt::String value = text != nullptr ? bytes(text) : quolt::String();
    xmlFree(text);
    return value;
}

struct Mapping {
    const char* text;
    int value;
};

int mapped(const quolt::String& text, const Mapping* table, unsigned count, int otherwise) {
    for (unsigned i = 0; i < count; ++i) {
        if (text.compare(table[i].text) == 0) return table[i].value;
    }
    return otherwise;
}

const Mapping kModulations[] = {{"QPSK", 1}, {"8PSK", 2}, {"64QAM", 7}, {"256QAM", 9}, {"16_64QAM", 11}};
const Mapping kTvSystems[] = {{"M", 0}, {"BG", 1}, {"I", 2}, {"DK", 3}, {"L", 4}, {"LP", 5}};
const Mapping kNetworks[] = {{"DVB-IP", 64}, {"DVB-S", 34}, {"DVB-T", 17}, {"DVB-C", 4}, {"Analog", 8}};

void readIpMulticastAddress(const xmlNode* node, ServiceListFileData& r) {
    r.ipAddress = textAttribute(node, "Address");
    r.port = static_cast<unsigned short>(numberAttribute(node, "Port"));
}

void readTunerConfiguration(const xmlNode* node, ServiceListFileData& r) {
    r.frequency = numberAttribute(node, "Frequency");
    r.polarisationHorizontal = textAttribute(node, "Polarisation").compare("H") == 0;
    r.symbolRate = numberAttribute(node, "SymbolRate");
    r.diseqc = numberAttribute(node, "DiSEqC");
    r.satellite = textAttribute(node, "Satelite");
    r.modulation = mapped(textAttribute(node, "Modulation"), kModulations, 5, 12);
    r.band = textAttribute(node, "Band");
    r.tvSystem = mapped(textAttribute(node, "TVSystem"), kTvSystems, 6, 6);
}

void readName(const xmlNode* node, ServiceListFileData& r) {
    if (r.serviceName.isEmpty()) r.serviceName = content(node);
}

void readContentGenre(const xmlNode* node, ServiceListFileData& r) { r.contentGenre = number(content(node).charArray()); }

// Offers one child of a dvb:SingleService to the element readers in turn.
void readElement(const xmlNode* e, ServiceListFileData& r) {
    if (named(e, "dvb:ServiceLocation")) {
        r.networkType = mapped(textAttribute(e, "Network"), kNetworks, 5, 64);
        if (r.networkType == 64) {
            const xmlNode* child = firstChild(e, "dvb:IPMulticastAddress");
            if (child != nullptr) readIpMulticastAddress(child, r);
        } else {
            const xmlNode* child = firstChild(e, "dvb:TunerConfiguration");
            if (child != nullptr) readTunerConfiguration(child, r);
        }
    } else if (named(e, "dvb:IPMulticastAddress")) {
        readIpMulticastAddress(e, r);
    } else if (named(e, "dvb:TunerConfiguration")) {
        readTunerConfiguration(e, r);
    } else if (named(e, "dvb:TextualIdentifier")) {
        r.serviceName = textAttribute(e, "ServiceName");
    } else if (named(e, "dvb:LogicalChannelNumber")) {
        r.logicalChannelNumber = numberAttribute(e, "ChannelNumber");
    } else if (named(e, "dvb:DVBTriplet")) {
        r.serviceId = numberAttribute(e, "ServiceId");
        r.originalNetworkId = numberAttribute(e, "OrigNetId");
        r.transportStreamId = numberAttribute(e, "TSId");
    } else if (named(e, "dvb:SI")) {
        r.serviceType = numberAttribute(e, "ServiceType");
        r.locked = numberAttribute(e, "ServiceLocked") != 0;
        const xmlNode* name = firstChild(e, "dvb:Name");
        if (name != nullptr) readName(name, r);
        const xmlNode* genre = firstChild(e, "dvb:ContentGenre");
        if (genre != nullptr) readContentGenre(genre, r);
    } else if (named(e, "dvb:Name")) {
        readName(e, r);
    } else if (named(e, "dvb:ContentGenre")) {
        readContentGenre(e, r);
    }
    // dvb:VideoAttributes, tva:Coding and anything else carry nothing the receiver uses.
}

const xmlNode* broadcastDiscovery(const xmlDoc* doc) {
    return firstChild(xmlDocGetRootElement(const_cast<xmlDoc*>(doc)), "dvb:BroadcastDiscovery");
}

}  // namespace

XMLServiceListFileParser::XMLServiceListFileParser() { xmlInitParser(); }

bool XMLServiceListFileParser::getFileVersion(const UString& path, int& version) {
    Document doc = load(path);
    if (!doc) return false;
    const xmlNode* discovery = broadcastDiscovery(doc.get());
    quolt::String text;
    if (discovery == nullptr || !attribute(discovery, "Version", text)) return false;
    version = number(text.charArray());
    return true;
}

bool XMLServiceListFileParser::parse(const UString& path, VectorOfServiceListFileData& records) {
    Document doc = load(path);
    if (!doc) return false;
    const xmlNode* discovery = broadcastDiscovery(doc.get());
    const xmlNode* list = firstChild(discovery, "dvb:ServiceList");
    if (discovery == nullptr || list == nullptr) {
        trace_output(&s_tracer, 1, 1, 0, trace_string("%s: no service list\n", path.charArray()));
        return false;
    }
    const SharedString domain = textAttribute(discovery, "DomainName");
    if (domain.length() > MAX_DOMAIN_NAME) {
        trace_output(&s_tracer, 1, 1, 0,
                     trace_string("%s: a domain name of %u bytes, more than %d: refused\n", path.charArray(), domain.length(), MAX_DOMAIN_NAME));
        return false;
    }
    unsigned found = 0;
    for (const xmlNode* service = list->children; service != nullptr; service = service->next) {
        if (!named(service, "dvb:SingleService")) continue;
        ServiceListFileData record;
        for (const xmlNode* e = service->children; e != nullptr; e = e->next) {
            if (e->type == XML_ELEMENT_NODE) readElement(e, record);
        }
        record.domainName = domain;
        records.push_back(record);
        ++found;
    }
    if (found == 0) trace_output(&s_tracer, 1, 1, 0, trace_string("%s: no service in the list\n", path.charArray()));
    return found != 0;
}
