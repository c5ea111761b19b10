"""Where two Debian packages differ, member by member, for when diffoscope is missing.

A package is an ar archive of debian-binary, control.tar.* and data.tar.*; a difference
is named down to the ar member's header or the tar member and its field.
"""

import hashlib
import io
import tarfile

AR_MAGIC = b"!<arch>\n"


def ar_members(data):
    """The members of an ar archive: name to (header fields, content)."""
    if not data.startswith(AR_MAGIC):
        raise ValueError("not an ar archive")
    members = {}
    offset = len(AR_MAGIC)
    while offset + 60 <= len(data):
        header = data[offset:offset + 60]
        name = header[0:16].decode().strip().rstrip("/")
        fields = {"mtime": header[16:28].strip(), "owner": header[28:34].strip(),
                  "group": header[34:40].strip(), "mode": header[40:48].strip()}
        size = int(header[48:58])
        members[name] = (fields, data[offset + 60:offset + 60 + size])
        offset += 60 + size + size % 2
    return members


def tar_members(content):
    """The members of a compressed tar: name to what a package's reader sees of it."""
    members = {}
    with tarfile.open(fileobj=io.BytesIO(content)) as archive:
        for member in archive:
            file = archive.extractfile(member) if member.isfile() else None
            members[member.name] = {
                "mode": oct(member.mode), "owner": f"{member.uid}:{member.gid}",
                "names": f"{member.uname}:{member.gname}", "mtime": member.mtime,
                "type": member.type, "link": member.linkname,
                "sha256": hashlib.sha256(file.read()).hexdigest() if file else None}
    return members


def compare(where, first, second):
    """Lines naming what differs between two dicts of member fields."""
    lines = []
    for name in sorted(first.keys() | second.keys()):
        if name not in second or name not in first:
            lines.append(f"{where}{name}: only in the {'first' if name in first else 'second'}")
            continue
        for field in first[name]:
            if first[name][field] != second[name][field]:
                lines.append(f"{where}{name}: {field} {first[name][field]!r} "
                             f"!= {second[name][field]!r}")
    return lines


def differing_members(first_path, second_path):
    """Lines naming every difference between two packages' members."""
    with open(first_path, "rb") as first_file, open(second_path, "rb") as second_file:
        first, second = ar_members(first_file.read()), ar_members(second_file.read())
    lines = compare("", {name: fields for name, (fields, _) in first.items()},
                    {name: fields for name, (fields, _) in second.items()})
    for name in sorted(first.keys() & second.keys()):
        if first[name][1] == second[name][1]:
            continue
        if ".tar" in name:
            inner = compare(f"{name}: ", tar_members(first[name][1]), tar_members(second[name][1]))
            lines += inner or [f"{name}: same members, different bytes (compression)"]
        else:
            lines.append(f"{name}: different content")
    return lines
