"""Byte helpers for the scripts that write fuzz corpus seeds: numbers in either byte
order (big is True for big-endian) and strings in the stream's string encoding."""
import struct


def u16(v, big):
    return struct.pack(">H" if big else "<H", v)


def u32(v, big):
    return struct.pack(">I" if big else "<I", v)


def i32(v, big):
    return struct.pack(">i" if big else "<i", v)


def f64(v, big):
    return struct.pack(">d" if big else "<d", v)


def code(text, big):
    """A four-character code."""
    return u32(int.from_bytes(text.encode("ascii"), "big"), big)


def plain(text_bytes, big):
    """An untagged string: a length byte (127 and an int32 from 127 bytes on), the bytes."""
    n = len(text_bytes)
    return (bytes([n]) if n < 127 else bytes([127]) + i32(n, big)) + text_bytes


def tagged(tag, text_bytes, big):
    """A tagged string (tag 1 UTF-8): 0x80 | length and the tag, then the bytes."""
    n = len(text_bytes)
    head = bytes([0x80 | n, tag]) if n < 127 else bytes([0xFF, tag]) + i32(n, big)
    return head + text_bytes
