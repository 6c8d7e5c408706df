#include "tools/profilec/ProfileText.h"

#include "profile/AnyProfile.h"
#include "profile/ProfileImageBuilder.h"
#include "profile/ROMProfile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

typedef ProfileImageBuilder::Node Node;

bool isBareChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '+' || c == '-';
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads the text of one line, character by character.
class LineReader {
public:
    LineReader(const std::string& line, unsigned number) : m_line(line), m_number(number) {}

    void skipBlanks() {
        while (m_at < m_line.size() && (m_line[m_at] == ' ' || m_line[m_at] == '\t' || m_line[m_at] == '\r')) ++m_at;
    }
    // The end of the line, or a "#" that starts a comment there.
    bool atEnd() {
        skipBlanks();
        return m_at >= m_line.size() || m_line[m_at] == '#';
    }
    bool take(char c) {
        skipBlanks();
        if (m_at < m_line.size() && m_line[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }
    bool takeWord(const char* word) {
        skipBlanks();
        size_t n = strlen(word);
        if (m_line.compare(m_at, n, word) != 0) return false;
        if (m_at + n < m_line.size() && isBareChar(m_line[m_at + n])) return false;
        m_at += n;
        return true;
    }

    // A quoted text with escapes; the position is after the closing quote.
    bool quoted(std::string& out) {
        skipBlanks();
        if (m_at >= m_line.size() || m_line[m_at] != '"') return fail("a quoted text was expected");
        ++m_at;
        out.clear();
        while (m_at < m_line.size() && m_line[m_at] != '"') {
            char c = m_line[m_at++];
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_line.size()) return fail("the text ends inside an escape");
            char e = m_line[m_at++];
            if (e == '"' || e == '\\') out += e;
            else if (e == 'n') out += '\n';
            else if (e == 't') out += '\t';
            else if (e == 'x' && m_at + 1 < m_line.size() && hexDigit(m_line[m_at]) >= 0 && hexDigit(m_line[m_at + 1]) >= 0) {
                out += static_cast<char>(hexDigit(m_line[m_at]) * 16 + hexDigit(m_line[m_at + 1]));
                m_at += 2;
            } else {
                return fail("unknown escape in a quoted text");
            }
        }
        if (m_at >= m_line.size()) return fail("the quoted text is not closed");
        ++m_at;
        return true;
    }

    // A bare or quoted name, with an optional "@0x" hash.
    bool name(std::string& out, bool& explicitHash, uint32_t& hash) {
        skipBlanks();
        explicitHash = false;
        if (m_at < m_line.size() && m_line[m_at] == '"') {
            if (!quoted(out)) return false;
        } else {
            size_t start = m_at;
            while (m_at < m_line.size() && isBareChar(m_line[m_at])) ++m_at;
            if (m_at == start) return fail("a name was expected");
            out = m_line.substr(start, m_at - start);
        }
        if (m_at < m_line.size() && m_line[m_at] == '@') {
            ++m_at;
            uint64_t value;
            if (!number(value, false) || value > 0xFFFFFFFFu) return fail("a name hash must be a 32-bit number");
            explicitHash = true;
            hash = static_cast<uint32_t>(value);
        }
        return true;
    }

    // A decimal or 0x number; negative only when allowed.
    bool number(uint64_t& out, bool allowNegative, bool* negative = nullptr) {
        skipBlanks();
        bool minus = false;
        if (allowNegative && m_at < m_line.size() && m_line[m_at] == '-') {
            minus = true;
            ++m_at;
        }
        uint64_t value = 0;
        size_t start = m_at;
        if (m_line.compare(m_at, 2, "0x") == 0 || m_line.compare(m_at, 2, "0X") == 0) {
            m_at += 2;
            start = m_at;
            while (m_at < m_line.size() && hexDigit(m_line[m_at]) >= 0 && value <= 0xFFFFFFFFFull)
                value = value * 16 + static_cast<uint64_t>(hexDigit(m_line[m_at++]));
        } else {
            while (m_at < m_line.size() && m_line[m_at] >= '0' && m_line[m_at] <= '9' && value <= 0xFFFFFFFFFull)
                value = value * 10 + static_cast<uint64_t>(m_line[m_at++] - '0');
        }
        if (m_at == start) return fail("a number was expected");
        if (m_at < m_line.size() && isBareChar(m_line[m_at])) return fail("a number was expected");
        out = value;
        if (negative != nullptr) *negative = minus;
        return true;
    }

    // Two-digit hexadecimal bytes separated by blanks, to the end of the line.
    bool hexBytes(std::vector<uint8_t>& out) {
        out.clear();
        while (!atEnd()) {
            if (m_at + 1 >= m_line.size() || hexDigit(m_line[m_at]) < 0 || hexDigit(m_line[m_at + 1]) < 0 ||
                (m_at + 2 < m_line.size() && m_line[m_at + 2] != ' ' && m_line[m_at + 2] != '\t'))
                return fail("bytes are two hexadecimal digits each");
            out.push_back(static_cast<uint8_t>(hexDigit(m_line[m_at]) * 16 + hexDigit(m_line[m_at + 1])));
            m_at += 2;
        }
        return true;
    }

    bool fail(const std::string& message) {
        if (m_error.empty()) m_error = "line " + std::to_string(m_number) + ": " + message;
        return false;
    }
    const std::string& error() const { return m_error; }

private:
    const std::string& m_line;
    unsigned m_number;
    size_t m_at = 0;
    std::string m_error;
};

std::string trimmed(const std::string& line) {
    size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos) return std::string();
    size_t end = line.find_last_not_of(" \t\r");
    return line.substr(start, end - start + 1);
}

// The value after "name =": a number, a quoted text or "bytes K:" and bytes.
bool parseValue(LineReader& in, Node& parent, const std::string& name, bool explicitHash, uint32_t hash) {
    Node* node = nullptr;
    in.skipBlanks();
    if (in.takeWord("bytes")) {
        uint64_t kind = 0;
        if (!in.number(kind, false)) return false;
        if (kind < PROFILE_ITEM_STRING || kind > PROFILE_ITEM_BYTES) return in.fail("byte values have kind 2, 3 or 4");
        if (!in.take(':')) return in.fail("\":\" was expected after the kind");
        std::vector<uint8_t> bytes;
        if (!in.hexBytes(bytes)) return false;
        node = &ProfileImageBuilder::addBytes(parent, name, static_cast<uint8_t>(kind), bytes);
    } else {
        std::string text;
        uint64_t value = 0;
        bool negative = false;
        LineReader probe = in;
        if (probe.take('"')) {
            if (!in.quoted(text)) return false;
            node = &ProfileImageBuilder::addText(parent, name, text);
        } else {
            if (!in.number(value, true, &negative)) return false;
            if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull)
                return in.fail("the number does not fit 32 bits");
            uint32_t number = static_cast<uint32_t>(value);
            if (negative) number = 0u - number;
            node = &ProfileImageBuilder::addNumber(parent, name, number);
        }
    }
    if (!in.atEnd()) return in.fail("unexpected text after the value");
    node->explicitHash = explicitHash;
    node->hash = hash;
    return true;
}

// Whether a name can be written without quotes.
bool isBareName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!isBareChar(c)) return false;
    return true;
}

std::string quote(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "\\x%02x", c);
            out += hex;
        }
    }
    return out + "\"";
}

std::string writeName(const std::string& name, uint32_t hash) {
    std::string out = isBareName(name) ? name : quote(name);
    if (hash != ROMProfile::getUniqueID(name.c_str(), name.size())) {
        char suffix[16];
        snprintf(suffix, sizeof suffix, "@0x%08X", hash);
        out += suffix;
    }
    return out;
}

uint32_t word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
}

// Writes the entries first to last (exclusive) of a checked image at one depth.
void dumpEntries(const std::vector<uint8_t>& image, uint64_t first, uint64_t last, unsigned depth, std::string& out) {
    std::string indent(depth * 4, ' ');
    uint64_t i = first;
    while (i < last) {
        const uint8_t* e = image.data() + ROMProfile::HEADER_SIZE + i * ROMProfile::ENTRY_SIZE;
        uint32_t hash = word(e);
        unsigned kind = e[4];
        uint32_t count = word(e + 8);
        uint32_t value = word(e + 12);
        std::string name(reinterpret_cast<const char*>(image.data() + word(e + 16)));
        out += indent + writeName(name, hash);
        if (kind == PROFILE_ITEM_SECTION) {
            out += " {\n";
            dumpEntries(image, i + 1, i + 1 + count, depth + 1, out);
            out += indent + "}\n";
            i += static_cast<uint64_t>(count) + 1;
            continue;
        }
        if (kind == PROFILE_ITEM_NUMBER) {
            out += " = " + std::to_string(static_cast<int32_t>(value)) + "\n";
        } else {
            const uint8_t* bytes = image.data() + value;
            bool plainText = kind == PROFILE_ITEM_STRING && count > 0 && bytes[count - 1] == 0 &&
                             memchr(bytes, 0, count - 1) == nullptr;
            if (plainText) {
                out += " = " + quote(std::string(reinterpret_cast<const char*>(bytes), count - 1)) + "\n";
            } else {
                out += " = bytes " + std::to_string(kind) + ":";
                for (uint32_t b = 0; b < count; ++b) {
                    char hex[4];
                    snprintf(hex, sizeof hex, " %02x", bytes[b]);
                    out += hex;
                }
                out += "\n";
            }
        }
        ++i;
    }
}

}  // namespace

bool compileProfileText(const std::string& text, std::vector<uint8_t>& image, std::string& error) {
    std::unique_ptr<ProfileImageBuilder> builder;
    std::vector<Node*> open;
    unsigned number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        std::string content = trimmed(line);
        if (content.empty() || content[0] == '#') continue;
        LineReader in(line, number);
        if (!builder) {
            std::string name;
            bool explicitHash = false;
            uint32_t hash = 0;
            if (!in.takeWord("profile")) {
                error = "line " + std::to_string(number) + ": the text must start with \"profile\" and the name";
                return false;
            }
            if (!in.name(name, explicitHash, hash) || !in.atEnd() || explicitHash) {
                error = in.error().empty() ? "line " + std::to_string(number) + ": bad profile line" : in.error();
                return false;
            }
            if (name.size() >= ROMProfile::NAME_SIZE) {
                error = "line " + std::to_string(number) + ": a profile name has at most 15 characters";
                return false;
            }
            builder.reset(new ProfileImageBuilder(name));
            open.push_back(&builder->root());
            continue;
        }
        if (in.take('}')) {
            if (!in.atEnd()) {
                error = "line " + std::to_string(number) + ": unexpected text after \"}\"";
                return false;
            }
            if (open.size() <= 1) {
                error = "line " + std::to_string(number) + ": \"}\" without a section";
                return false;
            }
            open.pop_back();
            continue;
        }
        std::string name;
        bool explicitHash = false;
        uint32_t hash = 0;
        if (!in.name(name, explicitHash, hash)) {
            error = in.error();
            return false;
        }
        if (in.take('{')) {
            if (!in.atEnd()) {
                error = "line " + std::to_string(number) + ": a section's children go on the following lines";
                return false;
            }
            Node& section = ProfileImageBuilder::addSection(*open.back(), name);
            section.explicitHash = explicitHash;
            section.hash = hash;
            open.push_back(&section);
        } else if (in.take('=')) {
            if (!parseValue(in, *open.back(), name, explicitHash, hash)) {
                error = in.error();
                return false;
            }
        } else {
            error = "line " + std::to_string(number) + ": \"{\" or \"=\" was expected after the name";
            return false;
        }
    }
    if (!builder) {
        error = "the text has no \"profile\" line";
        return false;
    }
    if (open.size() != 1) {
        error = "section \"" + open.back()->name + "\" is not closed";
        return false;
    }
    image = builder->build();
    return true;
}

bool dumpProfileImage(const std::vector<uint8_t>& image, std::string& text, std::string& error) {
    char reason[ROMProfile::REASON_SIZE] = {};
    if (!ROMProfile::validateImage(image.data(), image.size(), true, true, reason, sizeof reason)) {
        error = reason;
        return false;
    }
    const uint8_t* root = image.data() + ROMProfile::HEADER_SIZE;
    text = "profile ";
    std::string name(reinterpret_cast<const char*>(image.data() + 16));
    text += isBareName(name) ? name : quote(name);
    text += "\n";
    dumpEntries(image, 1, 1 + static_cast<uint64_t>(word(root + 8)), 0, text);
    return true;
}
