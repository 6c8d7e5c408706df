// The kit's XML helpers over libxml2: a document is libxml2's document, an element its node, a
// list of elements a vector of them. Element names match by local name (any namespace).
#include "platform/dlnakit/dlnakit.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <cstring>
#include <vector>

namespace {

// A list handle points to this struct, not to a node, so it may go only to the list functions. The
// pointers in it are borrowed from the document's tree.
struct ElementList {
    std::vector<xmlNode*> elements;
};

xmlNode* nodeOf(sXML_Node node) { return reinterpret_cast<xmlNode*>(node); }

sXML_Node handleOf(xmlNode* node) { return reinterpret_cast<sXML_Node>(node); }

// libxml2 keeps a declared prefix apart from the name, so <dc:title> matches "title"; case counts.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

// The children of a document or an element (both begin like a node).
xmlNode* childrenOf(xmlNode* node) {
    if (node->type == XML_DOCUMENT_NODE) return reinterpret_cast<xmlDoc*>(node)->children;
    return node->children;
}

// Tests each child before going below it, and never the start node itself. In
// <r><b><a/></b><a/></r>, "a" yields the one inside b.
xmlNode* findFirst(xmlNode* node, const char* name) {
    for (xmlNode* child = childrenOf(node); child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, name)) return child;
        xmlNode* found = findFirst(child, name);
        if (found != nullptr) return found;
    }
    return nullptr;
}

void collect(xmlNode* node, const char* name, std::vector<xmlNode*>& out) {
    for (xmlNode* child = childrenOf(node); child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        if (named(child, name)) out.push_back(child);
        // Descends into matches too, so nested elements of the same name are listed, outer before
        // inner.
        collect(child, name, out);
    }
}

}  // namespace

sXML_Node sXML_ParseStr(const char* text) {
    if (text == nullptr) return nullptr;
    // NONET keeps the parser from fetching over the network; the other two flags silence libxml2's
    // messages, so a failed parse shows only as null.
    xmlDoc* document = xmlReadMemory(text, static_cast<int>(std::strlen(text)), nullptr, nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    return reinterpret_cast<sXML_Node>(document);
}

sXML_Node sXML_getFirstElementByTagName(sXML_Node node, const char* name) {
    if (node == nullptr || name == nullptr) return nullptr;
    return handleOf(findFirst(nodeOf(node), name));
}

sXML_Node sXML_getElementsByTagName(sXML_Node node, const char* name) {
    if (node == nullptr || name == nullptr) return nullptr;
    // No match gives an empty list rather than null, and it still has to be freed.
    ElementList* list = new ElementList;
    collect(nodeOf(node), name, list->elements);
    return reinterpret_cast<sXML_Node>(list);
}

int sXML_NodeListLength(sXML_Node list) {
    return list != nullptr ? static_cast<int>(reinterpret_cast<ElementList*>(list)->elements.size()) : 0;
}

sXML_Node sXML_NodeListItem(sXML_Node list, int index) {
    if (list == nullptr || index < 0) return nullptr;
    ElementList* l = reinterpret_cast<ElementList*>(list);
    // With two elements, index 1 gives the second and index 2 gives null.
    return static_cast<size_t>(index) < l->elements.size() ? handleOf(l->elements[static_cast<size_t>(index)]) : nullptr;
}

const char* sXML_NodeValue(sXML_Node element) {
    if (element == nullptr) return nullptr;
    xmlNode* node = nodeOf(element);
    // Looks at direct children only and stops at the first non-empty piece: <a>x<b/>y</a> gives
    // "x".
    for (xmlNode* child = node->children; child != nullptr; child = child->next)
        if ((child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE) && child->content != nullptr &&
            child->content[0] != '\0')
            return reinterpret_cast<const char*>(child->content);
    return nullptr;
}

// Deletes the vector but no node, so it works before or after the document is released.
void sXML_NodeFree(sXML_Node list) { delete reinterpret_cast<ElementList*>(list); }

void sXML_Unlock(sXML_Node document) {
    // Frees the whole tree: element handles and texts taken from it dangle afterwards.
    if (document != nullptr) xmlFreeDoc(reinterpret_cast<xmlDoc*>(document));
}
