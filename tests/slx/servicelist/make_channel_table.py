#!/usr/bin/python3
"""Writes a service-list file in the vocabulary of DVB-IP service discovery.

Usage: make_channel_table.py <out.xml>, with a JSON description on standard input:
  {"version": "5" or null (no Version attribute), "domain": "...", "root": "ServiceDiscovery",
   "services": [[element, ...], ...], "extra": [element, ...], "broken": false}
An element is [tag, {attribute: value}, text or null, [child elements]]; tags carry their
prefix ("dvb:SI", "tva:Coding"). "extra" elements go into dvb:ServiceList beside the services.
With "broken" the file is cut short in the middle, so that it no longer parses.
"""
import json
import sys
import xml.etree.ElementTree as ET

NAMESPACES = {"dvb": "urn:dvb:ipisdns:2006", "tva": "urn:tva:metadata:2005"}


def qualified(tag):
    prefix, _, local = tag.partition(":")
    return "{%s}%s" % (NAMESPACES[prefix], local) if local else tag


def build(parent, element):
    tag, attributes, text, children = element
    node = ET.SubElement(parent, qualified(tag), {k: str(v) for k, v in attributes.items()})
    if text is not None:
        node.text = str(text)
    for child in children:
        build(node, child)


def main():
    description = json.load(sys.stdin)
    for prefix, uri in NAMESPACES.items():
        ET.register_namespace(prefix, uri)
    root = ET.Element(description.get("root", "ServiceDiscovery"))
    attributes = {"DomainName": description.get("domain", "")}
    if description.get("version") is not None:
        attributes["Version"] = description["version"]
    discovery = ET.SubElement(root, qualified("dvb:BroadcastDiscovery"), attributes)
    service_list = ET.SubElement(discovery, qualified("dvb:ServiceList"))
    for extra in description.get("extra", []):
        build(service_list, extra)
    for service in description.get("services", []):
        single = ET.SubElement(service_list, qualified("dvb:SingleService"))
        for element in service:
            build(single, element)
    text = ET.tostring(root, encoding="utf-8", xml_declaration=True)
    if description.get("broken"):
        text = text[:len(text) // 2]
    with open(sys.argv[1], "wb") as out:
        out.write(text)


if __name__ == "__main__":
    main()
