"""A small reader of Windows PE executables: headers, sections, imports and
resources, enough to check a finished gitterpeil.exe without Windows."""

import struct

MACHINES = {0x014C: "i386", 0x8664: "x86-64"}
SUBSYSTEMS = {2: "gui", 3: "console"}

# Data directory slots.
DIR_IMPORT, DIR_RESOURCE, DIR_DEBUG, DIR_DELAY_IMPORT = 1, 2, 6, 13

# Resource types.
RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PeError(Exception):
    """The file is not a well-formed PE image."""


class Section:
    def __init__(self, name, virtual_address, virtual_size, raw_offset, raw_size):
        self.name = name
        self.virtual_address = virtual_address
        self.virtual_size = virtual_size
        self.raw_offset = raw_offset
        self.raw_size = raw_size


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = self._u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        (self.machine, section_count, self.timestamp, self.symbol_table, self.symbol_count, optional_size,
         self.characteristics) = struct.unpack_from("<HHIIIHH", data, pe + 4)
        opt = pe + 24
        magic = self._u16(opt)
        if magic not in (0x10B, 0x20B):
            raise PeError("unknown optional header magic %#x" % magic)
        self.is_64 = magic == 0x20B
        (self.os_version, self.subsystem_version) = (
            (self._u16(opt + 40), self._u16(opt + 42)), (self._u16(opt + 48), self._u16(opt + 50)))
        self.checksum = self._u32(opt + 64)
        self.subsystem = self._u16(opt + 68)
        dirs = opt + (112 if self.is_64 else 96)
        count = self._u32(dirs - 4)
        self.directories = [struct.unpack_from("<II", data, dirs + 8 * i) for i in range(min(count, 16))]
        self.sections = []
        table = opt + optional_size
        for i in range(section_count):
            raw_name, vsize, vaddr, rsize, roff = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append(Section(self._section_name(raw_name), vaddr, vsize, roff, rsize))

    # --- raw access ---------------------------------------------------------

    def _u16(self, offset):
        return struct.unpack_from("<H", self.data, offset)[0]

    def _u32(self, offset):
        return struct.unpack_from("<I", self.data, offset)[0]

    def _section_name(self, raw):
        name = raw.rstrip(b"\0").decode("latin-1")
        # Long names ("/4") live in the COFF string table after the symbols.
        if name.startswith("/") and name[1:].isdigit() and self.symbol_table:
            start = self.symbol_table + 18 * self.symbol_count + int(name[1:])
            end = self.data.index(b"\0", start)
            name = self.data[start:end].decode("latin-1")
        return name

    def offset(self, rva):
        for s in self.sections:
            if s.virtual_address <= rva < s.virtual_address + max(s.virtual_size, s.raw_size):
                if rva - s.virtual_address >= s.raw_size:
                    raise PeError("address %#x lies in the uninitialised part of %s" % (rva, s.name))
                return s.raw_offset + rva - s.virtual_address
        raise PeError("address %#x is in no section" % rva)

    def read(self, rva, size):
        start = self.offset(rva)
        if start + size > len(self.data):
            raise PeError("%d bytes at %#x run past the end of the file" % (size, rva))
        return self.data[start:start + size]

    def c_string(self, rva):
        start = self.offset(rva)
        end = self.data.find(b"\0", start)
        if end < 0:
            raise PeError("unterminated string at %#x" % rva)
        return self.data[start:end].decode("latin-1")

    def directory(self, index):
        return self.directories[index] if index < len(self.directories) else (0, 0)

    # --- imports ------------------------------------------------------------

    def imports(self):
        """{dll name: [function name or '#ordinal', ...]} of the import and delay-import tables."""
        result = {}
        rva, size = self.directory(DIR_IMPORT)
        while size:
            lookup, _, _, name, first_thunk = struct.unpack("<IIIII", self.read(rva, 20))
            if not name:
                break
            result.setdefault(self.c_string(name), []).extend(self._thunk_names(lookup or first_thunk))
            rva += 20
        rva, size = self.directory(DIR_DELAY_IMPORT)
        while size:
            fields = struct.unpack("<8I", self.read(rva, 32))
            if not fields[1]:
                break
            result.setdefault(self.c_string(fields[1]), []).extend(self._thunk_names(fields[4]))
            rva += 32
        return result

    def _thunk_names(self, rva):
        width = 8 if self.is_64 else 4
        ordinal_flag = 1 << (width * 8 - 1)
        names = []
        while True:
            (entry,) = struct.unpack("<Q" if self.is_64 else "<I", self.read(rva, width))
            if not entry:
                return names
            names.append("#%d" % (entry & 0xFFFF) if entry & ordinal_flag else self.c_string(entry + 2))
            rva += width

    # --- resources ----------------------------------------------------------

    def resources(self):
        """{(type, name): {language: bytes}} of the resource tree; names are ids or strings."""
        root, size = self.directory(DIR_RESOURCE)
        self.resource_timestamps = set()
        if not size:
            return {}
        found = {}
        for type_id, type_dir in self._resource_entries(root, 0):
            for name_id, name_dir in self._resource_entries(root, type_dir):
                for lang_id, leaf in self._resource_entries(root, name_dir, leaves=True):
                    data_rva, data_size = struct.unpack("<II", self.read(root + leaf, 8))
                    found.setdefault((type_id, name_id), {})[lang_id] = self.read(data_rva, data_size)
        return found

    def _resource_entries(self, root, table, leaves=False):
        header = self.read(root + table, 16)
        self.resource_timestamps.add(struct.unpack_from("<I", header, 4)[0])
        named, numbered = struct.unpack_from("<HH", header, 12)
        for i in range(named + numbered):
            key, target = struct.unpack("<II", self.read(root + table + 16 + 8 * i, 8))
            if key & 0x80000000:
                length = struct.unpack("<H", self.read(root + (key & 0x7FFFFFFF), 2))[0]
                key = self.read(root + (key & 0x7FFFFFFF) + 2, 2 * length).decode("utf-16-le")
            is_dir = bool(target & 0x80000000)
            if is_dir == leaves:
                raise PeError("resource tree has a %s where a %s belongs" %
                              (("directory", "leaf") if is_dir else ("leaf", "directory")))
            yield key, target & 0x7FFFFFFF


def parse_version_info(blob):
    """The VS_VERSIONINFO block: (fixed file info fields, {string table key: {name: value}},
    [translations]). Raises PeError where lengths, keys or alignment do not fit."""
    def node(offset, end):
        length, value_length, kind = struct.unpack_from("<HHH", blob, offset)
        if length < 6 or offset + length > end:
            raise PeError("version block at %d has length %d beyond its parent" % (offset, length))
        key_end = offset + 6
        while blob[key_end:key_end + 2] != b"\0\0":
            key_end += 2
            if key_end >= offset + length:
                raise PeError("unterminated key in version block at %d" % offset)
        key = blob[offset + 6:key_end].decode("utf-16-le")
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if kind == 1 else value_length
        value = blob[value_start:value_start + value_size]
        if value_start + value_size > offset + length:
            raise PeError("value of version block '%s' runs past the block" % key)
        children = []
        child = (value_start + value_size + 3) & ~3
        while child < offset + length:
            child_node, child_length = node(child, offset + length)
            children.append(child_node)
            child = (child + child_length + 3) & ~3
        return (key, kind, value, children), length

    (key, _, fixed, children), length = node(0, len(blob))
    if key != "VS_VERSION_INFO" or length > len(blob):
        raise PeError("version resource does not start with VS_VERSION_INFO")
    if len(fixed) != 52 or struct.unpack_from("<I", fixed)[0] != 0xFEEF04BD:
        raise PeError("version resource has no VS_FIXEDFILEINFO")
    f = struct.unpack("<13I", fixed)
    fixed_info = {
        "file_version": (f[2] >> 16, f[2] & 0xFFFF, f[3] >> 16, f[3] & 0xFFFF),
        "product_version": (f[4] >> 16, f[4] & 0xFFFF, f[5] >> 16, f[5] & 0xFFFF),
        "file_type": f[9],
        "file_date": (f[11], f[12]),
    }
    tables, translations = {}, []
    for child_key, _, _, grandchildren in children:
        if child_key == "StringFileInfo":
            for table_key, _, _, strings in grandchildren:
                tables[table_key] = {
                    name: value.decode("utf-16-le").rstrip("\0") for name, kind, value, _ in strings if kind == 1}
        elif child_key == "VarFileInfo":
            for var_key, _, value, _ in grandchildren:
                if var_key == "Translation":
                    translations += ["%04X%04X" % struct.unpack_from("<HH", value, i)
                                     for i in range(0, len(value) - 3, 4)]
    return fixed_info, tables, translations
