// Builds a profile image ("EFSL", offsets from the image's first byte) from a tree of sections
// and values. Used by the profile compiler and by tests that need an image of their own.
//
// Layout: the 48-byte header, the entries in pre-order (the root first), then for every entry in
// the same order its name text and, for a byte value, its bytes.
#ifndef PROFILE_PROFILEIMAGEBUILDER_H
#define PROFILE_PROFILEIMAGEBUILDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ProfileImageBuilder {
public:
    struct Node {
        std::string name;
        uint8_t kind = 1;            // ProfileItemType
        uint32_t number = 0;         // kind 5
        std::vector<uint8_t> bytes;  // kinds 2 to 4
        bool explicitHash = false;   // store `hash` instead of the hash of `name`
        uint32_t hash = 0;
        std::vector<std::unique_ptr<Node>> children;
    };

    explicit ProfileImageBuilder(const std::string& profileName);

    const std::string& profileName() const { return m_name; }
    Node& root() { return m_root; }
    const Node& root() const { return m_root; }

    // Appends a child to a section.
    static Node& addSection(Node& parent, const std::string& name);
    static Node& addNumber(Node& parent, const std::string& name, uint32_t value);
    // A text value: the text and its terminating zero byte, kind 2.
    static Node& addText(Node& parent, const std::string& name, const std::string& text);
    static Node& addBytes(Node& parent, const std::string& name, uint8_t kind, const std::vector<uint8_t>& bytes);

    // The section at a "/"-separated path, created as needed.
    Node& section(const std::string& path);
    // Sets a value below a section path, replacing a value of the same name there.
    void setNumber(const std::string& sectionPath, const std::string& key, uint32_t value);
    void setText(const std::string& sectionPath, const std::string& key, const std::string& text);

    // The image; empty when the profile name does not fit its 15 characters.
    std::vector<uint8_t> build() const;

private:
    Node& value(const std::string& sectionPath, const std::string& key);

    std::string m_name;
    Node m_root;
};

#endif
