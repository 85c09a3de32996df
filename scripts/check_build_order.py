#!/usr/bin/env python3
"""Build-order check: no library includes a header of a library above it.

The libraries and their folders come from the vk_library(...) calls in CMakeLists.txt
(`vk_library(name DIRS folder... DEPS target...)`); a library may include its own folders and
those of the libraries it depends on, directly or through others. The folders of the executable
and of the tests, benchmarks and fuzz targets (TOP_FOLDERS) sit above every library: no library
includes them, and their own files are not checked.

An include is read as a path from the repository root ("core/data/FileDataHandler.h"), or, when
it names a file beside the including one, as a path from that folder ("Foo.h", "../x/Foo.h").
Angle-bracket includes count only when their first folder is one of ours.

Usage: check_build_order.py [--root DIR]   (exit 0: clean; 1: offending includes listed; 2: the
CMakeLists.txt could not be read)
"""
import argparse
import os
import re
import sys

TOP_FOLDERS = ("app", "tests", "bench", "fuzz")
SOURCE_EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".inl")

LIBRARY_CALL = re.compile(r"^\s*vk_library\s*\(([^)]*)\)", re.MULTILINE)
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^">]+)[">]', re.MULTILINE)


def read_libraries(root):
    """[(name, folders, deps)] in declaration order, from the root CMakeLists.txt."""
    path = os.path.join(root, "CMakeLists.txt")
    with open(path, encoding="utf-8") as f:
        text = re.sub(r"#[^\n]*", "", f.read())
    libraries = []
    for call in LIBRARY_CALL.finditer(text):
        words = call.group(1).split()
        if not words:
            continue
        name, section = words[0], None
        folders, deps = [], []
        for w in words[1:]:
            if w in ("DIRS", "DEPS"):
                section = w
            elif section == "DIRS":
                folders.append(w.strip("/"))
            elif section == "DEPS":
                deps.append(w)
        libraries.append((name, folders, deps))
    return libraries


def allowed_libraries(libraries):
    """Library name -> the libraries whose folders it may include (itself and its closure)."""
    deps = {name: [d for d in ds if any(d == n for n, _, _ in libraries)] for name, _, ds in libraries}
    closure = {}

    def visit(name, stack):
        if name in closure:
            return closure[name]
        if name in stack:
            raise ValueError("dependency cycle: " + " -> ".join(stack + [name]))
        seen = {name}
        for d in deps[name]:
            seen |= visit(d, stack + [name])
        closure[name] = seen
        return seen

    for name in deps:
        visit(name, [])
    return closure


def owner_of(rel_path, folder_owner):
    """The library (or top folder) a repository path belongs to, or None when it is not ours."""
    parts = rel_path.replace("\\", "/").split("/")
    for n in range(len(parts) - 1, 0, -1):
        owner = folder_owner.get("/".join(parts[:n]))
        if owner:
            return owner
    return None


def resolve(include, quoted, including_dir, root):
    """The repository-relative path an include names."""
    if quoted and including_dir:
        beside = os.path.normpath(os.path.join(including_dir, include))
        if os.path.isfile(os.path.join(root, beside)) and not beside.startswith(".."):
            return beside.replace(os.sep, "/")
    return os.path.normpath(include).replace(os.sep, "/")


def check(root):
    libraries = read_libraries(root)
    if not libraries:
        raise ValueError("no vk_library(...) call in " + os.path.join(root, "CMakeLists.txt"))
    allowed = allowed_libraries(libraries)
    folder_owner = {}
    for name, folders, _ in libraries:
        for folder in folders:
            folder_owner[folder] = name
    for folder in TOP_FOLDERS:
        folder_owner.setdefault(folder, folder + "/")

    problems = []
    for name, folders, _ in libraries:
        for folder in folders:
            base = os.path.join(root, folder)
            for dirpath, dirnames, filenames in os.walk(base):
                dirnames.sort()
                for filename in sorted(filenames):
                    if not filename.endswith(SOURCE_EXTENSIONS):
                        continue
                    full = os.path.join(dirpath, filename)
                    rel = os.path.relpath(full, root).replace(os.sep, "/")
                    with open(full, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    for m in INCLUDE.finditer(text):
                        quoted = m.group(1) == '"'
                        target = resolve(m.group(2), quoted, os.path.dirname(rel), root)
                        owner = owner_of(target, folder_owner)
                        if owner is None or owner in allowed[name]:
                            continue
                        line = text.count("\n", 0, m.start()) + 1
                        problems.append(f"{rel}:{line}: {name} includes \"{m.group(2)}\" of {owner}, "
                                        f"which is above it in the build order")
    return libraries, problems


def main():
    parser = argparse.ArgumentParser(description="Fails when a library includes a header of a library above it.")
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    try:
        libraries, problems = check(root)
    except (OSError, ValueError) as e:
        print(f"check_build_order: {e}", file=sys.stderr)
        return 2
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_build_order: {len(problems)} include(s) against the build order", file=sys.stderr)
        return 1
    chain = ", ".join(f"{n} ({' '.join(f + '/' for f in fs)})" for n, fs, _ in libraries)
    print(f"check_build_order: clean; libraries: {chain}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
