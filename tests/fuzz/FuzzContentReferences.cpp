#include "tests/fuzz/FuzzTargets.h"

#include "slx/dsmcc/FileReference.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A rule of the parsed form that must hold for every text: a broken one is a fault of the parser.
void require(bool holds) {
    if (!holds) std::abort();
}

unsigned check(const FileReference& reference) {
    unsigned h = reference.isValid() ? 1u : 0u;
    const std::string& text = reference.asString();
    require(text.size() <= FileReference::kMaxLength);
    require(text == reference.source() + reference.origin() + reference.path(false) + reference.filename());
    if (reference.isValid()) {
        require(FileReference::isValidSource(reference.source()));
        require(FileReference::isValidPath(reference.path(false)));
        require(reference.filename().find('/') == std::string::npos);
        // An absolute reference's path collapses.
        if (reference.isAbsolute()) require(reference.path(true) == reference.path(false));
    }
    // The parts joined again give the same reference.
    require(FileReference(reference.source(), reference.origin(), reference.path(false), reference.filename()) == reference ||
            text.empty());
    std::string collapsed;
    if (FileReference::resolveRelativePath(reference.path(false), collapsed)) {
        require(collapsed.size() <= reference.path(false).size());
        require(FileReference::isValidPath(collapsed) || !FileReference::isValidPath(reference.path(false)));
        h = h * 31u + unsigned(collapsed.size());
    }
    h = h * 31u + (reference.isRelative() ? 2u : 0u) + (reference.isFile() ? 4u : 0u);
    return h * 31u + reference.size();
}

}  // namespace

unsigned fuzzContentReferences(const uint8_t* data, size_t size) {
    // One reference a line; each also against the one before as its application's context, as
    // the filename resolver joins them (the context's path in front of a reference's).
    std::string input(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    size_t from = 0;
    while (from <= input.size()) {
        size_t end = input.find('\n', from);
        if (end == std::string::npos) end = input.size();
        lines.push_back(input.substr(from, end - from));
        from = end + 1;
    }
    unsigned h = 0;
    FileReference context;
    for (const std::string& line : lines) {
        FileReference reference(line);
        h = h * 31u + check(reference);
        h = h * 31u + check(FileReference(line.c_str()));
        if (context.isValid() && reference.isValid()) {
            FileReference joined(context.source(), "//", context.path(false) + reference.path(false), reference.filename());
            h = h * 31u + check(joined);
        }
        if (reference.isValid() && reference.isAbsolute()) context = reference;
    }
    return h;
}
