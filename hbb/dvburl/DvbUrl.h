// The "dvb:" addresses with which HbbTV applications name broadcast services, components,
// carousels, files and AIT applications: DvbUrlParser reads one into a DvbUrl. A recursive-descent
// parser over DvbUrlScanner with backtracking: each production restores the scanner (and the
// components and parameters it added) when it fails, so a bad address is only "not valid".
#ifndef HBB_DVBURL_DVBURL_H
#define HBB_DVBURL_DVBURL_H

#include "utilities/QuoltString.h"

#include <vector>

class DvbUrlServiceComponent {
public:
    enum Type { kVideo = 0, kAudio = 1, kData = 2, kSubtitle = 3, kTeletext = 4, kDvbst = 5, kTagOnly = 6, kNoType = 7 };
    enum Id {
        kDefault = 0,
        kCurrent = 1,
        kHearingImpaired = 2,
        kVisuallyImpaired = 3,
        kNone = 4,
        kLanguage = 5,
        kComponentTag = 6,
        kNoId = 7
    };

    DvbUrlServiceComponent() {}
    explicit DvbUrlServiceComponent(int tag) : m_type(kTagOnly), m_id(kComponentTag), m_tag(tag) {}
    DvbUrlServiceComponent(Type type, const quolt::String& language) : m_type(type), m_id(kLanguage), m_language(language) {}
    DvbUrlServiceComponent(Type type, int tag) : m_type(type), m_id(kComponentTag), m_tag(tag) {}
    DvbUrlServiceComponent(Type type, Id id) : m_type(type), m_id(id) {}

    Type type() const { return m_type; }
    Id id() const { return m_id; }
    const quolt::String& language() const { return m_language; }
    int componentTag() const { return m_tag; }

private:
    Type m_type = kNoType;
    Id m_id = kNoId;
    quolt::String m_language;
    int m_tag = 0;
};
typedef std::vector<DvbUrlServiceComponent> VectorOfDvbUrlServiceComponent;

struct DvbUrlAitParam {
    quolt::String name;
    quolt::String value;
};
typedef std::vector<DvbUrlAitParam> VectorOfDvbUrlAitParam;

struct DvbUrlAitApp {
    int organisationId = 0;
    int applicationId = 0;
    VectorOfDvbUrlAitParam parameters;
    void clear() {
        organisationId = 0;
        applicationId = 0;
        parameters.clear();
    }
};

class DvbUrl {
public:
    enum { kServiceCurrent = 1, kServiceOriginal = 2 };
    enum { kCurrentAudio = 1, kCurrentVideo = 2, kCurrentAv = 3 };

    bool isValid() const { return m_valid; }
    int originalNetworkId() const { return m_originalNetworkId; }
    int transportStreamId() const { return m_transportStreamId; }
    int serviceId() const { return m_serviceId; }
    int carouselId() const { return m_carouselId; }
    const quolt::String& textualServiceIdentifier() const { return m_textualServiceIdentifier; }
    quolt::String dvbAbsPath() const { return m_absPath; }
    unsigned numComponents() const { return unsigned(m_components.size()); }
    DvbUrlServiceComponent component(unsigned index) const {
        return index < m_components.size() ? m_components[index] : DvbUrlServiceComponent();
    }
    int dvbServiceContextual() const { return m_serviceContextual; }
    int dvbServiceComponentContextual() const { return m_componentContextual; }
    const DvbUrlAitApp& aitApp() const { return m_aitApp; }
    // Every field back to its initial value but the textual service identifier and the path.
    void clear();

private:
    friend class DvbUrlParser;
    bool m_valid = false;
    int m_originalNetworkId = -1;
    int m_transportStreamId = -1;
    int m_serviceId = -1;
    int m_carouselId = -1;
    quolt::String m_textualServiceIdentifier;
    quolt::String m_absPath;
    VectorOfDvbUrlServiceComponent m_components;
    int m_serviceContextual = 0;
    int m_componentContextual = 0;
    DvbUrlAitApp m_aitApp;
};

// A position in a zero-terminated text; each read consumes only on success.
class DvbUrlScanner {
public:
    void use(const char* text) { m_p = text; }
    const char* data() const { return m_p; }
    void restore(const char* position) { m_p = position; }
    bool atEnd() const { return *m_p == '\0'; }

    bool read(char ch);
    bool read(char& out, char ch);
    bool readRange(char& out, char low, char high);
    bool readAny(char& out, const char* set);
    bool readAlpha(char& out);
    bool readDigit(char& out);
    bool readHexDig(char& out, bool allowLowerCase);
    // The literal's length on a match (consumed), 0 otherwise.
    unsigned read(const char* literal);
    // The number of leading hex digits or letters, up to max, without consuming.
    unsigned matchHexString(unsigned max) const;
    unsigned matchAlpha(unsigned max) const;
    // From the opening quote to the next equal quote inclusive; 0 when not quoted and closed.
    unsigned matchQuotedString(char quote) const;
    // Moves at most n characters, never past the end.
    void advance(unsigned n);

private:
    const char* m_p = "";
};

class DvbUrlParser {
public:
    // Clears the address, parses and sets its valid flag; false for a null text.
    bool parse(DvbUrl& url, const char* text);

private:
    bool hierPart();
    bool netPath();
    bool appEntity();
    bool aitSpecifier();
    bool aitFilter();
    bool aitEntity();
    bool parameters();
    bool parameter();
    bool entity();
    bool serviceComponent();
    bool componentSet();
    bool qualifiedComponent();
    bool componentId(DvbUrlServiceComponent::Type type);
    bool service();
    bool transportStream();
    bool absPath();
    // 1 to 8 hex digits of either case.
    bool hex(int& value);

    DvbUrl* m_url = nullptr;
    DvbUrlScanner m_scanner;
};

#endif
