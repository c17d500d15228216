#!/usr/bin/env python3
"""Checks a built gitterpeil.exe from the file alone: that it is the machine
and kind of program it should be, loads on every Windows from 7 on without
any DLL beside it, carries its manifest, version information and icon, and
holds no debug information, time stamp or build path. Prints its sizes and
imports; exits 1 with one line per fault otherwise."""

import argparse
import os
import struct
import sys
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pe  # noqa: E402

# DLLs that every Windows from 7 on has in its system folder. Anything else
# (the compiler's runtime DLLs, the universal CRT, API sets) would have to lie
# beside the exe or be installed first.
WINDOWS7_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll",
    "comctl32.dll", "comdlg32.dll", "shlwapi.dll", "uxtheme.dll", "ws2_32.dll", "wsock32.dll", "msvcrt.dll",
    "version.dll", "winmm.dll", "imm32.dll", "msimg32.dll", "wininet.dll", "dwmapi.dll", "usp10.dll",
}

# Functions of those DLLs that Windows 7 lacks: imported statically, they
# stop the program from loading there. They may only be looked up by name at
# run time.
NEWER_THAN_WINDOWS7 = {
    # Per-monitor DPI (Windows 8.1 and 10).
    "SetProcessDpiAwarenessContext", "SetThreadDpiAwarenessContext", "GetThreadDpiAwarenessContext",
    "GetWindowDpiAwarenessContext", "GetAwarenessFromDpiAwarenessContext", "GetDpiFromDpiAwarenessContext",
    "AreDpiAwarenessContextsEqual", "IsValidDpiAwarenessContext", "GetDpiForWindow", "GetDpiForSystem",
    "GetSystemDpiForProcess", "AdjustWindowRectExForDpi", "GetSystemMetricsForDpi", "SystemParametersInfoForDpi",
    "EnableNonClientDpiScaling", "LogicalToPhysicalPointForPerMonitorDPI", "PhysicalToLogicalPointForPerMonitorDPI",
    "SetThreadDpiHostingBehavior", "GetThreadDpiHostingBehavior", "GetWindowDpiHostingBehavior",
    "SetDialogDpiChangeBehavior", "GetDialogDpiChangeBehavior", "SetDialogControlDpiChangeBehavior",
    "GetDialogControlDpiChangeBehavior", "GetDpiForMonitor", "SetProcessDpiAwareness", "GetProcessDpiAwareness",
    "GetScaleFactorForMonitor", "GetDpiForShellUIComponent", "OpenThemeDataForDpi",
    # Pointer input, rotation and app containers (Windows 8).
    "GetPointerType", "GetPointerInfo", "GetPointerFrameInfo", "GetPointerDevices", "EnableMouseInPointer",
    "IsMouseInPointerEnabled", "RegisterPointerInputTarget", "InitializeTouchInjection", "InjectTouchInput",
    "GetDisplayAutoRotationPreferences", "SetDisplayAutoRotationPreferences", "IsImmersiveProcess",
    "GetCurrentInputMessageSource", "GetCIMSSM",
    # Kernel (Windows 8 and 10, or a Windows 7 update not every machine has).
    "GetSystemTimePreciseAsFileTime", "CreateFile2", "CopyFile2", "GetCurrentThreadStackLimits",
    "GetOverlappedResultEx", "GetFirmwareType", "SetDefaultDllDirectories", "AddDllDirectory", "RemoveDllDirectory",
    "WaitOnAddress", "WakeByAddressSingle", "WakeByAddressAll", "InitializeSynchronizationBarrier",
    "EnterSynchronizationBarrier", "DeleteSynchronizationBarrier", "SetThreadDescription", "GetThreadDescription",
    "PrefetchVirtualMemory", "GetProcessMitigationPolicy", "SetProcessMitigationPolicy", "CreateFileMappingFromApp",
    "MapViewOfFileFromApp", "VirtualAllocFromApp", "GetCurrentPackageId", "GetCurrentPackageFullName",
    "GetPackageFamilyName", "GetPackagePath", "SetThreadInformation", "GetThreadInformation",
    "SetProcessInformation", "GetProcessInformation", "QueryUnbiasedInterruptTimePrecise",
    "GetAddrInfoExCancel", "GetAddrInfoExOverlappedResult",
}

COMMON_CONTROLS = ("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
DPI_SETTINGS = ("{http://schemas.microsoft.com/SMI/2005/WindowsSettings}dpiAware",
                "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}dpiAwareness")
ICON_ID = 1  # IDI_GITTERPEIL


def check_headers(exe, args, faults):
    machine = pe.MACHINES.get(exe.machine, "%#x" % exe.machine)
    if machine != args.machine:
        faults.append("machine is %s, not %s" % (machine, args.machine))
    subsystem = pe.SUBSYSTEMS.get(exe.subsystem, str(exe.subsystem))
    if subsystem != args.subsystem:
        faults.append("subsystem is %s, not %s" % (subsystem, args.subsystem))
    # Windows refuses an exe that asks for a newer system than it is (7 is 6.1).
    for what, version in (("operating system", exe.os_version), ("subsystem", exe.subsystem_version)):
        if version > (6, 1):
            faults.append("needs %s version %d.%d, newer than Windows 7" % (what, *version))
    if exe.timestamp:
        faults.append("the PE header carries a time stamp (%#x)" % exe.timestamp)


def check_no_debug_information(exe, faults):
    debug_sections = [s.name for s in exe.sections if s.name.startswith((".debug", ".zdebug"))]
    if debug_sections:
        faults.append("debug sections: %s" % ", ".join(debug_sections))
    if exe.symbol_count or exe.symbol_table:
        faults.append("a COFF symbol table of %d symbols" % exe.symbol_count)
    if exe.directory(pe.DIR_DEBUG)[1]:
        faults.append("a debug directory")


def check_imports(imports, faults):
    for dll, functions in imports.items():
        if dll.lower() not in WINDOWS7_DLLS:
            faults.append("imports %s (%d functions), which Windows 7 does not have" % (dll, len(functions)))
        newer = sorted(set(functions) & NEWER_THAN_WINDOWS7)
        if newer:
            faults.append("imports from %s what Windows 7 lacks: %s" % (dll, " ".join(newer)))


def only_language(resources, key, what, faults):
    """The bytes of a resource of one language; None (and a fault) when it is missing."""
    languages = resources.get(key)
    if not languages:
        faults.append("no %s resource" % what)
        return None
    if len(languages) != 1:
        faults.append("%s resource in %d languages" % (what, len(languages)))
    return next(iter(languages.values()))


def check_manifest(resources, faults):
    blob = only_language(resources, (pe.RT_MANIFEST, 1), "manifest", faults)
    if blob is None:
        return
    try:
        root = ET.fromstring(blob)
    except ET.ParseError as e:
        faults.append("manifest is not well-formed XML: %s" % e)
        return
    if root.tag != ASM_V1 + "assembly":
        faults.append("manifest root is %s, not an assembly" % root.tag)
    name, version, token = COMMON_CONTROLS
    dependencies = root.findall("%sdependency/%sdependentAssembly/%sassemblyIdentity" % (ASM_V1, ASM_V1, ASM_V1))
    if not any(d.get("name") == name and d.get("version") == version and d.get("publicKeyToken") == token
               for d in dependencies):
        faults.append("manifest does not ask for common controls %s" % version)
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        faults.append("manifest's execution level is %s, not asInvoker" % (levels or "missing"))
    dpi = [(e.tag.split("}")[1], (e.text or "").strip()) for tag in DPI_SETTINGS for e in root.iter(tag)]
    if not dpi or any(value.lower().split(",")[0].strip() in ("", "false", "unaware") for _, value in dpi):
        faults.append("manifest does not declare the program DPI-aware: %s" % (dpi or "no setting"))


def check_version(resources, version, faults):
    blob = only_language(resources, (pe.RT_VERSION, 1), "version", faults)
    if blob is None:
        return
    try:
        fixed, tables, translations = pe.parse_version_info(blob)
    except (pe.PeError, struct.error, UnicodeDecodeError) as e:
        faults.append("version information is malformed: %s" % e)
        return
    numbers = tuple(int(n) for n in version.split(".")) + (0,) * (4 - len(version.split(".")))
    for field in ("file_version", "product_version"):
        if fixed[field] != numbers:
            faults.append("%s is %s, not %s" % (field, ".".join(map(str, fixed[field])), version))
    if fixed["file_type"] != 1:
        faults.append("version information does not say VFT_APP")
    if fixed["file_date"] != (0, 0):
        faults.append("version information carries a file date")
    if len(tables) != 1 or list(tables) != translations:
        faults.append("string tables %s do not match the translations %s" % (list(tables), translations))
    strings = next(iter(tables.values()), {})
    expected = {"ProductName": "Gitterpeil", "ProductVersion": version, "FileVersion": version,
                "CompanyName": "Aetherhof", "OriginalFilename": "gitterpeil.exe"}
    for name, value in expected.items():
        if strings.get(name) != value:
            faults.append("version string %s is %r, not %r" % (name, strings.get(name), value))


def check_icon(resources, faults):
    group = only_language(resources, (pe.RT_GROUP_ICON, ICON_ID), "program icon", faults)
    if group is None:
        return
    reserved, kind, count = struct.unpack_from("<HHH", group)
    if (reserved, kind) != (0, 1) or len(group) != 6 + 14 * count or count == 0:
        faults.append("icon group is malformed")
        return
    sizes = set()
    for i in range(count):
        width, height, _, _, _, _, size, icon_id = struct.unpack_from("<BBBBHHIH", group, 6 + 14 * i)
        image = only_language(resources, (pe.RT_ICON, icon_id), "icon image %d" % icon_id, faults)
        if image is None:
            continue
        if len(image) != size:
            faults.append("icon image %d has %d bytes, its group says %d" % (icon_id, len(image), size))
        if image[:8] != b"\x89PNG\r\n\x1a\n":
            header_size, bmp_width, bmp_height = struct.unpack_from("<Iii", image)
            if header_size != 40 or (bmp_width, bmp_height) != (width or 256, 2 * (height or 256)):
                faults.append("icon image %d is not the %dx%d bitmap its group names" % (icon_id, width, height))
        sizes.add(width or 256)
    if not {16, 32} <= sizes:
        faults.append("icon lacks a 16 or 32 pixel image (has %s)" % sorted(sizes))


def check_no_build_paths(data, paths, faults):
    for path in paths:
        for encoding in ("latin-1", "utf-16-le"):
            if path.encode(encoding) in data:
                faults.append("the exe holds the build path %s (%s)" % (path, encoding))


def describe(path, exe, imports):
    print("%s: %s, %d bytes" % (path, pe.MACHINES.get(exe.machine), len(exe.data)))
    print("  sections: " + ", ".join("%s %d" % (s.name, s.raw_size) for s in exe.sections))
    for dll in sorted(imports, key=str.lower):
        print("  %s (%d): %s" % (dll, len(imports[dll]), " ".join(sorted(imports[dll]))))


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("exe")
    parser.add_argument("--machine", required=True, choices=sorted(pe.MACHINES.values()))
    parser.add_argument("--subsystem", default="gui", choices=sorted(pe.SUBSYSTEMS.values()))
    parser.add_argument("--version", required=True, help="the program's version, e.g. 1.0")
    parser.add_argument("--no-path", action="append", default=[], help="a path that must not occur in the exe")
    args = parser.parse_args()

    with open(args.exe, "rb") as f:
        data = f.read()
    faults = []
    try:
        exe = pe.PeFile(data)
        imports = exe.imports()
        resources = exe.resources()
        describe(args.exe, exe, imports)
        check_headers(exe, args, faults)
        check_no_debug_information(exe, faults)
        check_imports(imports, faults)
        if exe.resource_timestamps - {0}:
            faults.append("the resource directory carries a time stamp")
        check_manifest(resources, faults)
        check_version(resources, args.version, faults)
        check_icon(resources, faults)
        check_no_build_paths(data, args.no_path, faults)
    except (pe.PeError, struct.error) as e:
        faults.append("not a well-formed PE file: %s" % e)
    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
