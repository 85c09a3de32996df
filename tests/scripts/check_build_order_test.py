#!/usr/bin/env python3
"""Tests of scripts/check_build_order.py on small trees written to a temporary folder."""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check_build_order.py")

CMAKE = """
vk_library(engine DIRS engine DEPS fmt::fmt Threads::Threads)
vk_library(platform DIRS platform DEPS engine)  # comment (with parentheses)
vk_library(vankit_core DIRS core DEPS platform)
vk_library(vankit_analytics
  DIRS analytics
  DEPS vankit_core)
vk_library(side DIRS side DEPS vankit_core)
vk_library(palewick DIRS gameplay shell DEPS vankit_core vankit_analytics)
"""

# Files every tree holds: each library includes itself and what lies below it.
CLEAN = {
    "engine/core/Object.h": '#pragma once\n#include <vector>\n#include "nlohmann/json_fwd.hpp"\n',
    "engine/scene/World.cpp": '#include "engine/core/Object.h"\n#include "World.h"\n',
    "engine/scene/World.h": "#pragma once\n",
    "platform/android/Bridge.cpp": '#include "engine/scene/World.h"\n#include "../android/Bridge.h"\n',
    "platform/android/Bridge.h": "#pragma once\n",
    "core/data/Store.h": '#include "platform/android/Bridge.h"\n#include <engine/core/Object.h>\n',
    "analytics/Tracking.cpp": '#include "core/data/Store.h"\n',
    "side/Side.h": '#include "core/data/Store.h"\n',
    "shell/Splash.cpp": '#include "analytics/Tracking.cpp"\n#include "gameplay/Level.h"\n',
    "gameplay/Level.h": '#include "shell/Splash.h"\n',
    "shell/Splash.h": "#pragma once\n",
    "app/Boot.cpp": '#include "shell/Splash.h"\n',
    "tests/core/StoreTest.cpp": '#include "app/Boot.h"\n#include "tests/support/Fixture.h"\n',
    "tests/support/Fixture.h": "#pragma once\n",
}

# (what is planted, file, text, offending include or None when the tree stays clean)
CASES = [
    ("engine includes the SDK core", "engine/scene/Bad.cpp", '#include "engine/scene/World.h"\n\n#include "core/data/Store.h"\n',
     'engine/scene/Bad.cpp:3: engine includes "core/data/Store.h" of vankit_core'),
    ("platform reaches up by a relative path", "platform/android/Bad.h", '#include "../../core/data/Store.h"\n',
     'platform/android/Bad.h:1: platform includes "../../core/data/Store.h" of vankit_core'),
    ("angle brackets name our folder", "platform/Bad.cpp", "#include <analytics/Tracking.cpp>\n",
     'platform/Bad.cpp:1: platform includes "analytics/Tracking.cpp" of vankit_analytics'),
    ("the core includes the game", "core/ui/Bad.cpp", '  #  include "shell/Splash.h"\n',
     'core/ui/Bad.cpp:1: vankit_core includes "shell/Splash.h" of palewick'),
    ("a library includes the executable", "analytics/Bad.cpp", '#include "app/Boot.cpp"\n',
     'analytics/Bad.cpp:1: vankit_analytics includes "app/Boot.cpp" of app/'),
    ("a library includes a test fixture", "core/Bad.h", '#include "tests/support/Fixture.h"\n',
     'core/Bad.h:1: vankit_core includes "tests/support/Fixture.h" of tests/'),
    ("two libraries on the same floor", "analytics/Bad.h", '#include "side/Side.h"\n',
     'analytics/Bad.h:1: vankit_analytics includes "side/Side.h" of side'),
    ("a folder not yet built", "core/Later.h", '#include "mediation/AdManager.h"\n', None),
    ("system and package headers", "engine/Sys.h", "#include <string>\n#include <httplib.h>\n#include \"fmt/format.h\"\n", None),
    ("a test includes anything", "tests/engine/Any.cpp", '#include "app/Boot.cpp"\n', None),
]


def write_tree(root, files):
    with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
        f.write(CMAKE)
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run(root):
    return subprocess.run([sys.executable, SCRIPT, "--root", root], capture_output=True, text=True)


class CheckBuildOrderTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, CLEAN)
            r = run(root)
            self.assertEqual(r.returncode, 0, r.stderr)
            self.assertIn("engine (engine/), platform (platform/)", r.stdout)

    def test_planted_includes(self):
        for what, rel, text, offence in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                write_tree(root, dict(CLEAN, **{rel: text}))
                r = run(root)
                if offence is None:
                    self.assertEqual(r.returncode, 0, r.stderr)
                else:
                    self.assertEqual(r.returncode, 1, r.stdout)
                    self.assertIn(offence, r.stderr)
                    self.assertIn("1 include(s) against the build order", r.stderr)

    def test_every_offence_is_listed(self):
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, dict(CLEAN, **{"engine/A.h": '#include "core/data/Store.h"\n#include "shell/Splash.h"\n'}))
            r = run(root)
            self.assertEqual(r.returncode, 1)
            self.assertIn("engine/A.h:1:", r.stderr)
            self.assertIn("engine/A.h:2:", r.stderr)

    def test_unreadable_setup_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            r = run(root)
            self.assertEqual(r.returncode, 2)
            self.assertIn("CMakeLists.txt", r.stderr)
            with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("project(x)\n")
            r = run(root)
            self.assertEqual(r.returncode, 2)
            self.assertIn("no vk_library", r.stderr)

    def test_dependency_cycle_is_an_error(self):
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "CMakeLists.txt"), "w", encoding="utf-8") as f:
                f.write("vk_library(a DIRS a DEPS b)\nvk_library(b DIRS b DEPS a)\n")
            r = run(root)
            self.assertEqual(r.returncode, 2)
            self.assertIn("dependency cycle", r.stderr)


if __name__ == "__main__":
    unittest.main()
