#include "platform/browser/hbbtv/HbbTvAit.h"

namespace hbbtv {

namespace {

// A bounded cursor over bytes.
struct Span {
    const unsigned char* p;
    size_t n;
    unsigned u8(size_t at) const { return at < n ? p[at] : 0; }
    unsigned u16(size_t at) const { return (u8(at) << 8) | u8(at + 1); }
    unsigned len12(size_t at) const { return ((u8(at) & 0x0F) << 8) | u8(at + 1); }
    Span sub(size_t at, size_t count) const {
        if (at >= n) return Span{p + n, 0};
        return Span{p + at, count < n - at ? count : n - at};
    }
    std::string text(size_t at, size_t count) const {
        Span s = sub(at, count);
        return std::string(reinterpret_cast<const char*>(s.p), s.n);
    }
};

// Calls visit(tag, body) for each descriptor of the loop.
template <typename Visit>
void eachDescriptor(Span loop, Visit visit) {
    size_t at = 0;
    while (at + 2 <= loop.n) {
        unsigned tag = loop.u8(at), length = loop.u8(at + 1);
        visit(tag, loop.sub(at + 2, length));
        at += 2 + length;
    }
}

Transport transportOf(Span d) {
    Transport t;
    t.protocol = d.u16(0);
    t.label = d.u8(2);
    if (t.protocol == kObjectCarousel && d.n >= 4) {
        t.remote = (d.u8(3) & 0x80) != 0;
        if (t.remote && d.n >= 11) {
            t.onid = d.u16(4);
            t.tsid = d.u16(6);
            t.sid = d.u16(8);
            t.componentTag = d.u8(10);
        } else if (!t.remote && d.n >= 5) {
            t.componentTag = d.u8(4);
        }
    } else if (t.protocol == kHttp && d.n >= 4) {
        size_t baseLength = d.u8(3);
        t.base = d.text(4, baseLength);
        size_t at = 4 + baseLength;
        unsigned count = d.u8(at++);
        for (unsigned i = 0; i < count && at < d.n; ++i) {
            size_t length = d.u8(at++);
            t.extensions.push_back(d.text(at, length));
            at += length;
        }
    }
    return t;
}

void describe(Application& app, unsigned tag, Span d, std::vector<unsigned>& labels, std::vector<Transport>& own) {
    switch (tag) {
        case 0x00: {
            if (app.described || d.n < 1) break;
            size_t profiles = d.u8(0);
            for (size_t at = 1; at + 5 <= 1 + profiles && at + 5 <= d.n; at += 5) {
                Profile p;
                p.profile = d.u16(at);
                p.major = d.u8(at + 2);
                p.minor = d.u8(at + 3);
                p.micro = d.u8(at + 4);
                app.profiles.push_back(p);
            }
            size_t at = 1 + profiles;
            if (at + 2 > d.n) break;
            app.described = true;
            app.serviceBound = (d.u8(at) & 0x80) != 0;
            app.visibility = (d.u8(at) >> 5) & 3;
            app.priority = d.u8(at + 1);
            for (at += 2; at < d.n; ++at) labels.push_back(d.u8(at));
            break;
        }
        case 0x01:
            if (!app.names.empty()) break;
            for (size_t at = 0; at + 4 <= d.n;) {
                size_t length = d.u8(at + 3);
                app.names.emplace_back(d.text(at, 3), d.text(at + 4, length));
                at += 4 + length;
            }
            break;
        case 0x02:
            own.push_back(transportOf(d));
            break;
        case 0x15:
            if (app.location.empty()) app.location = d.text(0, d.n);
            break;
        case 0x16:
            if (app.usage < 0 && d.n >= 1) app.usage = int(d.u8(0));
            break;
        case 0x17: {
            unsigned count = d.u8(0);
            size_t at = 1;
            for (unsigned i = 0; i < count && at < d.n; ++i) {
                size_t length = d.u8(at++);
                app.boundaries.push_back(d.text(at, length));
                at += length;
            }
            break;
        }
        default:
            break;
    }
}

}  // namespace

bool readSection(const unsigned char* bytes, size_t size, Section& out) {
    if (!bytes || size < 3) return false;
    Span all{bytes, size};
    size_t length = all.len12(1) + 3;
    if (all.u8(0) != 0x74 || !(all.u8(1) & 0x80) || length > size || length < 16) return false;
    Span s = all.sub(0, length - 4);  // before the CRC
    if (!(s.u8(5) & 1)) return false;
    out = Section();
    out.type = ((s.u8(3) & 0x8F) << 8) | s.u8(4);
    out.version = (s.u8(5) >> 1) & 0x1F;
    out.number = s.u8(6);
    out.last = s.u8(7);
    if (out.number > out.last) return false;
    size_t commonLength = s.len12(8);
    Span common = s.sub(10, commonLength);
    std::vector<Transport> shared;
    eachDescriptor(common, [&](unsigned tag, Span d) {
        if (tag == 0x02) shared.push_back(transportOf(d));
    });
    size_t loopAt = 10 + common.n;
    Span loop = s.sub(loopAt + 2, s.len12(loopAt));
    size_t at = 0;
    while (at + 9 <= loop.n) {
        Application app;
        app.organisation = (uint32_t(loop.u16(at)) << 16) | loop.u16(at + 2);
        app.application = loop.u16(at + 4);
        app.controlCode = loop.u8(at + 6);
        Span descriptors = loop.sub(at + 9, loop.len12(at + 7));
        std::vector<unsigned> labels;
        std::vector<Transport> own;
        eachDescriptor(descriptors, [&](unsigned tag, Span d) { describe(app, tag, d, labels, own); });
        for (const std::vector<Transport>* list : {&shared, &own})
            for (const Transport& t : *list) {
                bool named = labels.empty();
                for (unsigned l : labels) named = named || l == t.label;
                if (named) app.transports.push_back(t);
            }
        out.applications.push_back(app);
        at += 9 + descriptors.n;
    }
    return true;
}

std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    size_t end = url.find('/', scheme + 3);
    return end == std::string::npos ? url : url.substr(0, end);
}

bool withinApplication(const std::string& origin, const std::vector<std::string>& boundaries, const std::string& address) {
    if (originOf(address) == origin) return true;
    // A boundary that is only an origin takes in that origin, not every host or port whose
    // address begins with its text; one with a path the addresses below it in its origin.
    const std::string addressOrigin = originOf(address);
    for (const std::string& boundary : boundaries)
        if (!boundary.empty() && originOf(boundary) == addressOrigin && address.compare(0, boundary.size(), boundary) == 0)
            return true;
    return false;
}

}  // namespace hbbtv
