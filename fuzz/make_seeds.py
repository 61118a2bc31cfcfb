#!/usr/bin/env python3
"""Writes the seed corpora: the blobs of the restore cases, refused blobs,
and whole component states with the framework's bypass record behind them."""
import hashlib
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
header = '<?xml version="1.0" encoding="UTF-8"?> '


def param(pid, value):
    return '<PARAM id="%s" value="%s"/>' % (pid, value)


def root(children, tag="PARAMETERS"):
    return "<%s>%s</%s>" % (tag, children, tag)


fresh = root(param("AUTO", "0.0") + param("DECAY", "1.5") + param("MODE", "1.0")
             + param("WET", "0.2999999821186066") + param("WIDTH", "1.0"))


def blob(text, length=None, terminator=True):
    data = text.encode("utf-8")
    n = len(data) if length is None else length
    return b"VC2!" + struct.pack("<I", n & 0xFFFFFFFF) + data + (b"\0" if terminator else b"")


def record(bypass):
    tree = b"JUCEPrivateData\0" + b"\x01\x01" + b"Bypass\0" + b"\x01\x01" + (b"\x02" if bypass else b"\x03") + b"\x00"
    return b"\0" * 8 + tree + struct.pack("<Q", len(tree)) + b"JUCEPrivateData"


texts = [
    header + fresh,
    header + fresh.replace("0.2999999821186066", "0.3"),
    header + root(param("WET", "5") + param("DECAY", "0")),
    header + root(param("WET", "0.305") + param("DECAY", "slow") + param("MODE", "1.5") + param("AUTO", "0.5")),
    header + root(param("WIDTH", "-inf") + param("DECAY", "INF") + param("WET", "nan")),
    header + "<PARAMETERS/>",
    header + root(param("WIDTH", "0.25"), tag="STATE"),
    header + root('<X id="WET" value="0.75"/>' + param("MODE", "0") + param("MODE", "2")),
    header + root('<PARAM value="0.6" id="WET" colour="red"/><PARAM id="SPEED" value="9"/>'),
    header + root("text" + param("WET", "0.4") + '<N note="a&quot;b&lt;&amp;^`&#10;&#233;"/>'),
    root(param("DECAY", "1e999") + param("WET", "1e-999")),
    header + root(param("DECAY", "1e4294967296") + param("WET", "1e-4294967297")),
    header + root(param("WIDTH", "0." + "0" * 399 + "1e400") + param("DECAY", "1" + "0" * 400 + "e-400")),
    " \n" + header + fresh.replace("1.5", "2.5"),
]

set_state = [blob(t) for t in texts] + [
    blob(texts[0], length=100000),
    blob(texts[0], length=len(texts[0]) + 1),
    blob(texts[0], terminator=False),
    blob(texts[0])[:8],
    b"\x21\x32\x43\x56" + blob(texts[0])[4:],
    blob(texts[0], length=0),
    blob(texts[0], length=0x80000000),
    blob("\0" + texts[0]),
    blob("<PARAMETERS><PARAM id=\"WET\" value=\"0.1\"></PARAMETERS>"),
    blob('<!DOCTYPE P [<!ENTITY x "&x;">]><P>&x;</P>'),
]

# Nesting 300 levels deep that only a reading of the parser's own finds:
# behind a quote after a value without quotes.
hidden = header + root(param("WET", "0.9") + '<a b=c "' + "<x>" * 300 + "</x>" * 300 + '"/>')
set_state.append(blob(hidden))

# An entity name that the parser reads again as markup of its own, with
# references of every kind inside, its error undone by an unknown entity.
markup_name = header + root(param("WET", "0.9") + '&<a b="&amp;&#65;&z;">x&&#60;<c/>;&zz;')
set_state.append(blob(markup_name))

component_state = []
for i, b in enumerate(set_state[:len(texts)]):
    component_state.append(b + record(i % 2 == 1))
damaged = blob(texts[1]) + record(True)
for size in (0x7FFFFFFFFFFFFF00, 0xFFFFFFFFFFFFFFFF, 30, 1000):
    component_state.append(damaged[:-23] + struct.pack("<Q", size) + b"JUCEPrivateData")
component_state.append(record(False))
component_state.append(blob(hidden) + record(False))
component_state.append(blob(markup_name) + record(True))
component_state.append(b"\xff" * 8 + b"JUCEPrivateData")


def write(folder, items):
    path = os.path.join(here, "corpus", folder)
    os.makedirs(path, exist_ok=True)
    for item in items:
        with open(os.path.join(path, hashlib.sha1(item).hexdigest()), "wb") as f:
            f.write(item)


write("set_state", set_state)
write("component_state", component_state)
