/*
 * Turns a tree of named sections and values into one flat byte image. The add functions append
 * children, while the path functions find or create them. build flattens the tree in pre-order and
 * then works in two passes: it appends names and byte values behind a reserved entry area while
 * noting their offsets, then fills the header and the entries in place. The second pass relies on
 * the entry list and both offset lists sharing one index. The tree must not change while build
 * runs, because the flattened list only points at its nodes.
 */
#include "profile/ProfileImageBuilder.h"

#include "profile/AnyProfile.h"
#include "profile/ROMProfile.h"

namespace {

// Writes the lowest byte first whatever the host's byte order: 0x11223344 becomes 44 33 22 11. The
// four bytes must already exist, since indexing does not grow the image.
void putWord(std::vector<uint8_t>& image, size_t at, uint32_t value) {
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
    image[at + 2] = static_cast<uint8_t>(value >> 16);
    image[at + 3] = static_cast<uint8_t>(value >> 24);
}

// Number of entries below a node.
uint32_t subtreeSize(const ProfileImageBuilder::Node& node) {
    // A section holding a number and a section with two texts gives 1 + (1 + 2) = 4. The node
    // itself is not counted, so in pre-order the entry following the subtree of entry i is entry i
    // + count + 1.
    uint32_t count = 0;
    for (const auto& child : node.children) count += 1 + (child->kind == PROFILE_ITEM_SECTION ? subtreeSize(*child) : 0);
    return count;
}

// Children of a node that is not a section are left out, just as subtreeSize ignores them. The two
// must agree, or the stored counts would no longer match the entry order.
void preorder(const ProfileImageBuilder::Node& node, std::vector<const ProfileImageBuilder::Node*>& out) {
    out.push_back(&node);
    if (node.kind == PROFILE_ITEM_SECTION)
        for (const auto& child : node.children) preorder(*child, out);
}

}  // namespace

ProfileImageBuilder::ProfileImageBuilder(const std::string& profileName) : m_name(profileName) {
    m_root.kind = PROFILE_ITEM_SECTION;
}

ProfileImageBuilder::Node& ProfileImageBuilder::addSection(Node& parent, const std::string& name) {
    // Children are held by pointer, so a returned reference stays valid when the vector grows with
    // later siblings. Equal names are not merged here.
    parent.children.push_back(std::unique_ptr<Node>(new Node));
    Node& node = *parent.children.back();
    node.name = name;
    node.kind = PROFILE_ITEM_SECTION;
    return node;
}

ProfileImageBuilder::Node& ProfileImageBuilder::addNumber(Node& parent, const std::string& name, uint32_t value) {
    Node& node = addSection(parent, name);
    node.kind = PROFILE_ITEM_NUMBER;
    node.number = value;
    return node;
}

ProfileImageBuilder::Node& ProfileImageBuilder::addText(Node& parent, const std::string& name, const std::string& text) {
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The terminator counts as part of the value: "DTV" is stored as four bytes.
    bytes.push_back(0);
    return addBytes(parent, name, PROFILE_ITEM_STRING, bytes);
}

ProfileImageBuilder::Node& ProfileImageBuilder::addBytes(Node& parent, const std::string& name, uint8_t kind,
                                                         const std::vector<uint8_t>& bytes) {
    Node& node = addSection(parent, name);
    node.kind = kind;
    node.bytes = bytes;
    return node;
}

ProfileImageBuilder::Node& ProfileImageBuilder::section(const std::string& path) {
    Node* current = &m_root;
    size_t start = 0;
    // "Config//CEC/" gives the components "Config" and "CEC", because empty ones are skipped; an
    // empty path therefore returns the root.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        std::string component = path.substr(start, slash - start);
        if (!component.empty()) {
            Node* found = nullptr;
            for (auto& child : current->children)
                if (child->kind == PROFILE_ITEM_SECTION && child->name == component) found = child.get();
            current = found != nullptr ? found : &addSection(*current, component);
        }
        start = slash + 1;
    }
    return *current;
}

ProfileImageBuilder::Node& ProfileImageBuilder::value(const std::string& sectionPath, const std::string& key) {
    Node& parent = section(sectionPath);
    // A section with the same name as the key is passed over, so a section and a value may share a
    // name under one parent.
    for (auto& child : parent.children)
        if (child->kind != PROFILE_ITEM_SECTION && child->name == key) return *child;
    // The zero number is a placeholder; setNumber and setText overwrite the kind and the content.
    return addNumber(parent, key, 0);
}

void ProfileImageBuilder::setNumber(const std::string& sectionPath, const std::string& key, uint32_t number) {
    Node& node = value(sectionPath, key);
    node.kind = PROFILE_ITEM_NUMBER;
    node.number = number;
    node.bytes.clear();
}

void ProfileImageBuilder::setText(const std::string& sectionPath, const std::string& key, const std::string& text) {
    Node& node = value(sectionPath, key);
    node.kind = PROFILE_ITEM_STRING;
    node.number = 0;
    node.bytes.assign(text.begin(), text.end());
    node.bytes.push_back(0);
}

std::vector<uint8_t> ProfileImageBuilder::build() const {
    // The name must be shorter than its field, so that a zero byte from the cleared image still
    // ends it.
    if (m_name.size() >= ROMProfile::NAME_SIZE) return std::vector<uint8_t>();
    std::vector<const Node*> entries;
    preorder(m_root, entries);
    size_t entryArea = ROMProfile::HEADER_SIZE + entries.size() * ROMProfile::ENTRY_SIZE;
    std::vector<uint8_t> image(entryArea, 0);

    std::vector<uint32_t> nameOffsets;
    std::vector<uint32_t> valueOffsets;
    for (const Node* node : entries) {
        nameOffsets.push_back(static_cast<uint32_t>(image.size()));
        image.insert(image.end(), node->name.begin(), node->name.end());
        image.push_back(0);
        // Noted for numbers and sections too, which append no bytes here, so that index i fits all
        // three lists.
        valueOffsets.push_back(static_cast<uint32_t>(image.size()));
        if (profileItemIsBytes(node->kind)) image.insert(image.end(), node->bytes.begin(), node->bytes.end());
    }

    putWord(image, 0, ROMProfile::MAGIC);
    // The total size is known only now that all names and values are appended.
    putWord(image, 8, static_cast<uint32_t>(image.size()));
    for (size_t i = 0; i < m_name.size(); ++i) image[16 + i] = static_cast<uint8_t>(m_name[i]);
    putWord(image, 32, 0);

    for (size_t i = 0; i < entries.size(); ++i) {
        const Node& node = *entries[i];
        size_t at = ROMProfile::HEADER_SIZE + i * ROMProfile::ENTRY_SIZE;
        putWord(image, at, node.explicitHash ? node.hash : ROMProfile::getUniqueID(node.name.c_str(), node.name.size()));
        image[at + 4] = node.kind;
        uint32_t count = 0;
        uint32_t valueField = 0;
        if (node.kind == PROFILE_ITEM_SECTION) {
            count = subtreeSize(node);
        } else if (node.kind == PROFILE_ITEM_NUMBER) {
            count = 4;
            valueField = node.number;
        } else {
            count = static_cast<uint32_t>(node.bytes.size());
            valueField = valueOffsets[i];
        }
        putWord(image, at + 8, count);
        putWord(image, at + 12, valueField);
        putWord(image, at + 16, nameOffsets[i]);
    }
    return image;
}
