#pragma once
// The parsed tree behind a DOMDocument and every node handle taken from it. Internal to the XML
// layer: handles keep the store alive, so a node outlives the document object it came from.

#include <pugixml.hpp>

namespace xml_detail
{
struct XmlStore
{
    pugi::xml_document Document;
    // Holds nodes created with createElement/createTextNode until they are inserted.
    pugi::xml_node Limbo;
    // Counts the changes of any node's children or attributes, so that a list taken of them can
    // tell whether it still holds.
    unsigned long long Changes = 0;

    XmlStore() { ResetLimbo(); }
    void ResetLimbo()
    {
        Limbo = Document.append_child(pugi::node_element);
        Limbo.set_name("qel-unattached");
    }
    bool IsLimbo(const pugi::xml_node& Node) const { return Node == Limbo; }
};
} // namespace xml_detail
