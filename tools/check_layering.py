#!/usr/bin/env python3
# Checks the declared layering of a configured build: what each library links and includes.
"""Usage: tools/check_layering.py [build-dir]   (default: build)

Fails when one of the system's libraries links another of ours that the table of deliverables
below does not allow, when a library includes a header of one of ours that it neither is nor
reaches through its links, or when a public header includes a dependency that its target does
not declare. Test programs, test plug-ins, benchmarks, fuzz targets and the test-support library
(every target whose sources all lie in a tests/, bench/, fuzz/ or testsupport/ folder) are exempt.

Links are CMake's own view of the direct link dependencies (`cmake --graphviz`, which reconfigures
the build folder); sources, folders and include paths come from compile_commands.json.
"""

import collections
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

# The table of deliverables: each library of the system and the libraries of ours it may link.
# ZymCoreStr (strings, folders, files) may also be linked by any library that uses it; only
# ZymCoreThread is declared to link nothing of the system at all.
# ZymCoreMath is "the math library" and ZymCoreZip "the compression library" of the table.
TABLE = {
    "ZymCoreStr": [],
    "ZymCoreService": ["ZymCoreStr"],
    "ZymCoreThread": [],
    "ZymCoreImage": ["ZymCoreStr"],
    "ZymCoreMath": [],
    "ZymCoreZip": [],
    "ZymCoreData": ["ZymCoreStr", "ZymCoreService", "ZymCoreMath", "ZymCoreZip"],
    "ZymGeomCore": ["ZymCoreStr", "ZymCoreService", "ZymCoreMath"],
    "ZymGeomData": ["ZymCoreService", "ZymCoreData", "ZymGeomCore"],
    "ZymVizData": ["ZymCoreService", "ZymCoreData"],
    "ZymVizCore": ["ZymCoreService", "ZymCoreData", "ZymVizData"],
    "ZymVizCoreGL": ["ZymCoreStr", "ZymCoreService", "ZymCoreImage", "ZymVizData", "ZymVizCore"],
    "ZymVizGeom": ["ZymCoreService", "ZymCoreData", "ZymGeomCore", "ZymVizData", "ZymVizCore"],
    "ZymDataCore": ["ZymCoreService", "ZymCoreData", "ZymGeomData", "ZymVizData", "ZymVizGeom"],
    "ZymDataView": ["ZymCoreService", "ZymCoreData", "ZymGeomCore", "ZymVizData", "ZymVizCore",
                    "ZymVizGeom", "ZymDataCore"],
    "ZymUICore": ["ZymCoreStr", "ZymCoreService", "ZymCoreData", "ZymCoreMath"],
    "ZymDataUI": ["ZymCoreStr", "ZymCoreService", "ZymCoreData", "ZymUICore", "ZymDataCore",
                  "ZymDataView"],
    "ZymoraFoundation": ["ZymCoreStr", "ZymCoreService", "ZymCoreData", "ZymGeomCore", "ZymVizData",
                         "ZymVizCore", "ZymDataCore", "ZymDataView", "ZymDataUI", "ZymCoreMath"],
    "ZymScriptLua": ["ZymCoreStr", "ZymCoreService", "ZymCoreData", "ZymoraFoundation"],
    "ZymoraFoundationLua": ["ZymoraFoundation"],
    "ZymCoreUI": ["ZymCoreService", "ZymCoreData", "ZymUICore", "ZymDataCore", "ZymDataView",
                  "ZymDataUI"],
    "ZymComponent": ["ZymCoreUI", "ZymDataView"],
    "ZymGeomIges": ["ZymCoreStr", "ZymCoreService", "ZymGeomCore"],
    "ZymGeomStep": ["ZymCoreStr", "ZymCoreService", "ZymGeomCore"],
    "ZymGeomStl": ["ZymCoreStr", "ZymCoreService", "ZymGeomCore"],
    "ZymViz3DS": ["ZymCoreStr", "ZymCoreService", "ZymCoreData", "ZymVizData", "ZymCoreMath"],
    "ZymVizSkp": ["ZymCoreService", "ZymCoreData", "ZymVizData", "ZymCoreMath"],
    # The SketchUp reader platform library, our own stand-in: loaded at run time, links nothing.
    "SketchUpReader": [],
    # The resource libraries: data only, each one table in the layout of ZymUICore/AResourceTable.h.
    "ZymUIRes": [],
    "ZymDataUIRes": [],
    "ZymCoreRes": [],
}
ANYONE_MAY_LINK = "ZymCoreStr"
LINKS_NOTHING = {"ZymCoreThread"}

# Interface targets that are part of a library: the headers of that library which show a
# dependency, with the dependency. Linking one counts as linking its library.
# name: (library, folder of its headers relative to the checkout)
FACETS = {
    "ZymGeomCoreOcc": ("ZymGeomCore", "geometry/ZymGeomCore/occ/include"),
}

# Programs that belong to a library: helpers it starts or build tools that make its data. They
# may link only what their library may link, and their library may depend on them.
HELPERS = {
    "ZymBrepCheck": "ZymGeomCore",      # parses each B-rep file from outside in a process of its own
    "ZymCrashReport": "ZymCoreService", # started by the crash handler
    "ZymMakeTextures": "ZymCoreImage",  # draws the stock textures at build time
    "ZymIgesCheck": "ZymGeomIges",      # translates each IGES file from outside in a process of its own
    "ZymStepCheck": "ZymGeomStep",      # translates each STEP file from outside in a process of its own
    "ZymStlCheck": "ZymGeomStl",        # reads each STL file from outside in a process of its own
    "ZymStlMesh": "ZymGeomStl",         # meshes the shapes of an STL save in a process of its own
    "ZymLuaCompile": "ZymScriptLua",    # compiles a long Lua chunk of a run in a process of its own
    "ZymMakeLibrarySamples": "ZymComponent",  # writes the sample models of the library folders
}

# Object libraries that a library is built from: compiled once and linked by the library and by its
# tests. Their links and their sources' includes are checked as the library's own.
PARTS = {
    "ZymVizCoreGLObjects": "ZymVizCoreGL",  # the renderer plug-in's classes
    "ZymViz3DSObjects": "ZymViz3DS",        # the 3ds importer plug-in's classes
    "ZymScriptLuaObjects": "ZymScriptLua",  # the sandboxed Lua state
    "ZymVizSkpObjects": "ZymVizSkp",        # the SketchUp import plug-in's classes
    "ZymComponentObjects": "ZymComponent",  # the program's application class
    "ZymGeomStlObjects": "ZymGeomStl",      # the STL save's mesh, its messages and the file's bytes
}

# Header-only templates and record layouts that any library may compile in without linking the
# library that holds them: they depend on nothing but the standard library.
HEADER_TEMPLATES = {"ZymCoreService/TSingleton.h", "ZymCoreService/TObjectPtrManager.h",
                    "ZymUICore/AResourceTable.h"}

# Third-party headers and the imported targets (name patterns) that declare them.
THIRD_PARTY = [
    (r"^boost/", r"^Boost::"),
    (r"^rapidxml/", r"^RapidXml::"),
    (r"^[A-Za-z0-9_]+\.hxx$", r"^TK"),  # OpenCASCADE
    (r"^gtest/", r"^GTest::"),
    (r"^gmock/", r"^GTest::gmock"),
    (r"^benchmark/", r"^benchmark::"),
    (r"^zlib\.h$", r"^ZLIB::"),
    (r"^GL/glew\.h$", r"^GLEW::"),
    (r"^GL/glxew\.h$", r"^GLEW::"),
    (r"^GL/glx\.h$", r"^OpenGL::GLX$"),
    (r"^GL/glu\.h$", r"^OpenGL::GLU$"),
    (r"^GL/", r"^OpenGL::"),
    (r"^X11/", r"^X11::"),
    (r"^ft2build\.h$", r"^Freetype::"),
    (r"^freetype/", r"^Freetype::"),
    (r"^wx/", r"^wxWidgets::"),
    (r"^lib3ds/", r"^Lib3ds::"),
    (r"^(lua|lualib|lauxlib|luaconf)\.(h|hpp)$", r"^PkgConfig::Lua$"),
    (r"^luabind/", r"^PkgConfig::Luabind$"),
]

# C and POSIX headers a public header may include without declaring anything.
SYSTEM_HEADERS = {
    "assert.h", "ctype.h", "errno.h", "fcntl.h", "float.h", "inttypes.h", "limits.h", "locale.h",
    "math.h", "pthread.h", "signal.h", "stdarg.h", "stddef.h", "stdint.h", "stdio.h", "stdlib.h",
    "string.h", "time.h", "unistd.h", "wchar.h", "wctype.h", "dlfcn.h", "spawn.h", "iconv.h",
}

EXEMPT_FOLDERS = {"tests", "bench", "fuzz", "testsupport"}
HEADER_EXTENSIONS = (".h", ".hpp", ".hxx", ".inl")
INCLUDE_LINE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)

PUBLIC, PRIVATE, INTERFACE = "public", "private", "interface"
GRAPHVIZ_STYLE = {None: PUBLIC, "dotted": PRIVATE, "dashed": INTERFACE}


def fail(message):
    print("check_layering: " + message, file=sys.stderr)
    sys.exit(2)


def read_links(build):
    """Direct link dependencies of every target: {name: [(dependency, scope)]}."""
    with tempfile.TemporaryDirectory(prefix="zym-layering-") as folder:
        dot = os.path.join(folder, "links.dot")
        result = subprocess.run(["cmake", "--graphviz=" + dot, build], stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE, text=True)
        if result.returncode != 0 or not os.path.exists(dot):
            fail("cmake --graphviz failed in %s:\n%s" % (build, result.stderr))
        with open(dot, encoding="utf-8") as stream:
            text = stream.read()
    labels = dict(re.findall(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]*)"', text, re.M))
    links = collections.defaultdict(list)
    for source, target, style in re.findall(
            r'^\s*"(node\d+)"\s*->\s*"(node\d+)"\s*(?:\[\s*style\s*=\s*(\w+)\s*\])?', text, re.M):
        if source == target:
            continue
        links[labels[source]].append((labels[target], GRAPHVIZ_STYLE.get(style or None, PUBLIC)))
    for name in labels.values():
        links.setdefault(name, [])
    return links


class Target:
    def __init__(self, name, folder):
        self.name = name
        self.folder = folder
        self.sources = set()
        self.include_dirs = set()


def read_targets(build, root):
    """Our compiled targets, from the compile commands: sources, folder and include folders."""
    path = os.path.join(build, "compile_commands.json")
    if not os.path.exists(path):
        fail("%s is missing; configure the build first" % path)
    with open(path, encoding="utf-8") as stream:
        commands = json.load(stream)
    targets = {}
    for entry in commands:
        args = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        output = args[args.index("-o") + 1]
        match = re.match(r"^(?:(.*)/)?CMakeFiles/([^/]+)\.dir/", output)
        if not match:
            continue
        folder = os.path.normpath(os.path.join(root, match.group(1) or ""))
        target = targets.setdefault(match.group(2), Target(match.group(2), folder))
        target.sources.add(os.path.normpath(os.path.join(entry["directory"], entry["file"])))
        for i, arg in enumerate(args):
            value = None
            if arg in ("-I", "-isystem") and i + 1 < len(args):
                value = args[i + 1]
            elif arg.startswith("-I") and len(arg) > 2:
                value = arg[2:]
            if value:
                target.include_dirs.add(os.path.normpath(os.path.join(entry["directory"], value)))
    return targets


def inside(path, folder):
    return os.path.commonpath([path, folder]) == folder


def is_exempt(target, root, build):
    own = [s for s in target.sources if not inside(s, build)]
    return all(EXEMPT_FOLDERS & set(os.path.relpath(s, root).split(os.sep)) for s in own)


def is_standard(header):
    return ("/" not in header and "." not in header) or header in SYSTEM_HEADERS or header.startswith("sys/")


def owner(name):
    if name in FACETS:
        return FACETS[name][0]
    if name in PARTS:
        return PARTS[name]
    return HELPERS.get(name, name)


def reachable(links, start, private_first):
    """Targets whose usage requirements reach `start`: its own links (all of them when
    `private_first`, else only public and interface ones), then public and interface links on."""
    seen = set()
    queue = [d for d, scope in links.get(start, []) if private_first or scope != PRIVATE]
    while queue:
        name = queue.pop()
        if name in seen:
            continue
        seen.add(name)
        queue.extend(d for d, scope in links.get(name, []) if scope != PRIVATE)
    return seen


def check_links(links, ours, exempt, problems):
    for name in sorted(links):
        if name not in TABLE and name not in FACETS and name not in HELPERS and name not in PARTS:
            continue
        library = owner(name)
        allowed = set(TABLE[library])
        if library not in LINKS_NOTHING:
            allowed.add(ANYONE_MAY_LINK)
        for dependency, scope in sorted(set(links[name])):
            if dependency not in ours and owner(dependency) not in TABLE and not dependency.startswith("Zym"):
                continue  # not one of ours
            if owner(dependency) == library:
                continue
            if dependency in exempt:
                problems.append("%s links %s, which is test code" % (name, dependency))
            elif owner(dependency) not in TABLE:
                problems.append("%s links %s, which is no library of the table" % (name, dependency))
            elif owner(dependency) not in allowed:
                problems.append("%s links %s (%s), which the table of deliverables does not list for %s"
                                % (name, dependency, scope, library))


def check_unknown(ours, exempt, problems):
    for name in sorted(ours):
        if (name not in TABLE and name not in FACETS and name not in HELPERS and name not in PARTS
                and name not in exempt):
            problems.append("%s is neither a library of the table nor test code; add it to the table in "
                            "tools/check_layering.py or move its sources into a tests/ folder" % name)


def header_owners(targets, root):
    """Include folders of ours -> the target that owns them."""
    owners = {}
    # A library (or a part of one) owns its include folder before any test program beside it.
    ordered = sorted(targets.values(), key=lambda t: t.name not in TABLE and t.name not in PARTS)
    for target in ordered:
        for folder in target.include_dirs:
            if os.path.basename(folder) == "include" and inside(folder, target.folder):
                owners.setdefault(folder, target.name)
    for facet, (_, folder) in FACETS.items():
        owners[os.path.normpath(os.path.join(root, folder))] = facet
    return owners


def library_files(target, targets, build):
    """The sources and headers of a library, without its tests and without nested targets."""
    others = {t.folder for t in targets.values()
              if t.folder != target.folder and inside(t.folder, target.folder)}
    files = {s for s in target.sources if not inside(s, build)}
    for folder, subfolders, names in os.walk(target.folder):
        subfolders[:] = [d for d in subfolders
                         if d not in EXEMPT_FOLDERS and not d.startswith(".")
                         and os.path.join(folder, d) not in others
                         and not inside(os.path.join(folder, d), build)]
        files.update(os.path.join(folder, n) for n in names if n.endswith(HEADER_EXTENSIONS))
    return sorted(files)


def check_includes(links, targets, root, build, problems):
    owners = header_owners(targets, root)
    checked = 0
    for target in sorted(targets.values(), key=lambda t: t.name):
        if target.name not in TABLE and target.name not in PARTS:
            continue
        library = owner(target.name)
        public_dirs = {d for d, o in owners.items() if owner(o) == library}
        for path in library_files(target, targets, build):
            home = next((d for d in public_dirs if inside(path, d)), None)
            # A public header answers to the target that publishes it, with its public links only.
            subject = owners[home] if home else target.name
            reach = reachable(links, subject, private_first=home is None)
            with open(path, encoding="utf-8", errors="replace") as stream:
                text = stream.read()
            checked += 1
            where = os.path.relpath(path, root)
            for quote, name in INCLUDE_LINE.findall(text):
                if quote == '"' and os.path.exists(os.path.join(os.path.dirname(path), name)):
                    continue  # a private header beside the file
                if name in HEADER_TEMPLATES:
                    continue
                found = next((o for d, o in owners.items() if os.path.exists(os.path.join(d, name))), None)
                if found:
                    if owner(found) != library and found not in reach:
                        problems.append("%s includes <%s> of %s, which %s does not link%s"
                                        % (where, name, found, subject, " publicly" if home else ""))
                    continue
                rule = next((t for h, t in THIRD_PARTY if re.search(h, name)), None)
                if rule:
                    if not any(re.search(rule, d) for d in reach):
                        problems.append("%s includes <%s>, whose library %s does not link%s"
                                        % (where, name, subject, " publicly" if home else ""))
                elif home and not is_standard(name):
                    problems.append("%s includes <%s>, a dependency unknown to tools/check_layering.py; "
                                    "declare its library and add it to THIRD_PARTY there" % (where, name))
    return checked


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build"))
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        fail("%s is not a configured build folder" % build)
    links = read_links(build)
    targets = read_targets(build, root)
    ours = set(targets) | set(FACETS)
    exempt = {name for name, t in targets.items() if name not in TABLE and is_exempt(t, root, build)}

    problems = []
    check_unknown(ours, exempt, problems)
    check_links(links, ours, exempt, problems)
    files = check_includes(links, targets, root, build, problems)
    if problems:
        print("Layering check failed:", file=sys.stderr)
        for problem in problems:
            print("  " + problem, file=sys.stderr)
        return 1
    libraries = sorted(n for n in ours if n in TABLE or n in FACETS or n in PARTS)
    print("Layering check passed: %d libraries (%s), %d files."
          % (len(libraries), " ".join(libraries), files))
    return 0


if __name__ == "__main__":
    sys.exit(main())
