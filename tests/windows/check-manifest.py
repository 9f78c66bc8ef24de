"""A program's manifest, read from the file as Windows reads it when it starts
the program: one RT_MANIFEST resource, number 1 (the process's own), in
Italian like every resource. It is well-formed XML (Windows refuses to start a
program whose manifest is not), runs the program as the user who starts it,
and names every Windows after XP as supported, the same list for every
program. The window's program also asks for Common Controls 6, and is DPI-aware:
per monitor (version 2) where Windows knows it, else for the whole system.

Usage: check-manifest.py PROGRAM.exe VERSION window|console
  (VERSION as debian/changelog has it: MAJOR.MINOR, the minor in two digits)
"""

import sys
import xml.etree.ElementTree as ElementTree

import pefile

ASM_V1 = "urn:schemas-microsoft-com:asm.v1"
ASM_V3 = "urn:schemas-microsoft-com:asm.v3"
COMPATIBILITY = "urn:schemas-microsoft-com:compatibility.v1"
SETTINGS_2005 = "http://schemas.microsoft.com/SMI/2005/WindowsSettings"
SETTINGS_2016 = "http://schemas.microsoft.com/SMI/2016/WindowsSettings"

SUPPORTED_OS = {
    "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  # Vista
    "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  # 7
    "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  # 8
    "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  # 8.1
    "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  # 10 and 11
}
RT_MANIFEST = 24
ITALIAN = 0x0410

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: {actual!r}, not {expected!r}")


def manifests(path):
    """(name, language, bytes) of each RT_MANIFEST resource."""
    image = pefile.PE(path)
    resources = getattr(image, "DIRECTORY_ENTRY_RESOURCE", None)
    found = []
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found.append((name.id, language.id, image.get_data(data.OffsetToData, data.Size)))
    return found


def text_of(root, path):
    element = root.find(path)
    return None if element is None else (element.text or "").strip()


def main():
    program, version, kind = sys.argv[1:4]
    found = manifests(program)
    check("manifests (number, language)", [(name, language) for name, language, _ in found], [(1, ITALIAN)])
    if not found:
        return
    try:
        root = ElementTree.fromstring(found[0][2])
    except ElementTree.ParseError as error:
        failures.append(f"the manifest is no well-formed XML: {error}")
        return
    check("root", (root.tag, root.get("manifestVersion")), (f"{{{ASM_V1}}}assembly", "1.0"))
    identity = root.find(f"{{{ASM_V1}}}assemblyIdentity")
    # The project's version "2.05" is the assembly's 2.5.0.0.
    major, minor = version.split(".")
    check("assembly version", None if identity is None else identity.get("version"), f"{int(major)}.{int(minor)}.0.0")
    check("assembly architecture", None if identity is None else identity.get("processorArchitecture"), "x86")

    levels = root.findall(
        f"{{{ASM_V3}}}trustInfo/{{{ASM_V3}}}security/{{{ASM_V3}}}requestedPrivileges/{{{ASM_V3}}}requestedExecutionLevel")
    check("execution level", [(level.get("level"), level.get("uiAccess")) for level in levels], [("asInvoker", "false")])
    systems = root.findall(f"{{{COMPATIBILITY}}}compatibility/{{{COMPATIBILITY}}}application/{{{COMPATIBILITY}}}supportedOS")
    check("supported Windows", sorted(system.get("Id") for system in systems), sorted(SUPPORTED_OS))

    if kind != "window":
        return
    controls = [
        (assembly.get("name"), assembly.get("version"), assembly.get("publicKeyToken"))
        for assembly in root.findall(
            f"{{{ASM_V1}}}dependency/{{{ASM_V1}}}dependentAssembly/{{{ASM_V1}}}assemblyIdentity")
    ]
    check("dependencies", controls, [("Microsoft.Windows.Common-Controls", "6.0.0.0", "6595b64144ccf1df")])
    settings = f"{{{ASM_V3}}}application/{{{ASM_V3}}}windowsSettings"
    check("dpiAware (Vista to Windows 10 1511)", text_of(root, f"{settings}/{{{SETTINGS_2005}}}dpiAware"), "true")
    awareness = text_of(root, f"{settings}/{{{SETTINGS_2016}}}dpiAwareness")
    modes = [mode.strip().lower() for mode in (awareness or "").split(",")]
    check("dpiAwareness, first choice (Windows 10 1703 on)", modes[0], "permonitorv2")


if __name__ == "__main__":
    main()
    for failure in failures:
        print(f"check-manifest: {sys.argv[1]}: {failure}", file=sys.stderr)
    sys.exit(1 if failures else 0)
