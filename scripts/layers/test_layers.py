#!/usr/bin/python3
"""Checks layers.py on small trees: a clean one passes, each fault fails."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no cache beside the scripts
import layers  # noqa: E402


def make_tree(root, files):
    for folder in (f for _, fs in layers.LAYERS for f in fs):
        if folder != "main":
            os.makedirs(os.path.join(root, "game", folder), exist_ok=True)
    os.makedirs(os.path.join(root, "tests", "game"), exist_ok=True)
    for path, text in files.items():
        full = os.path.join(root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)


def run(files):
    with tempfile.TemporaryDirectory() as root:
        make_tree(root, files)
        p = subprocess.run([sys.executable, os.path.join(HERE, "layers.py"), "--quiet", "--root", root],
                           capture_output=True, text=True)
        return p.returncode, p.stdout + p.stderr


class Layers(unittest.TestCase):
    CLEAN = {
        "game/economy/SaveLoadManager.h": '#include "game/common/CoinSource.h"\n',
        "game/hud/UIManager.cpp": '#include "game/economy/SaveLoadManager.h"\n#include "game/panels/UIQuitPanel.h"\n',
        "game/hud/CMakeLists.txt": "kestrabo_library(game_hud LIBS engine_ui game_economy game_panels)\n",
        "tests/game/economy/CMakeLists.txt": "kestrabo_test(test_game_economy LIBS game_economy)\n",
        "tests/game/economy/GunsTest.cpp": '#include "game/economy/SaveLoadManager.h"\n',
        "tests/game/flow/CMakeLists.txt": "kestrabo_test(test_game_flow LIBS game_flow game_scene)\n",
        "tests/game/flow/LoopTest.cpp": '#include "game/hud/UIManager.h"\n',
    }

    def test_a_clean_tree_passes_and_tells_its_figures(self):
        rc, out = run(self.CLEAN)
        self.assertEqual(rc, 0, out)
        self.assertIn("0 upward, 0 cycles", out)
        self.assertIn("scene tests: flow", out)

    def test_each_fault_fails_and_is_named(self):
        cases = [
            ("an include up", {"game/economy/SaveLoadManagerShop.cpp": '#include "game/hud/ShopManager.h"\n'},
             "upward: game/economy/ includes game/hud/ 1 times"),
            ("a cycle in one layer", {"game/panels/Rewards.cpp": '#include "game/hud/HudBuilder.h"\n'},
             "cycle: hud <-> panels"),
            ("a link up", {"game/shooting/CMakeLists.txt": "kestrabo_library(game_shooting LIBS game_hud)\n"},
             "upward link: game/shooting/CMakeLists.txt links game_hud"),
            ("a rules test including a screen", {"tests/game/economy/UiTest.cpp": '#include "game/hud/UIManager.h"\n'},
             "upward: tests/game/economy/ includes game/hud/"),
            ("a rules test linking a screen",
             {"tests/game/economy/CMakeLists.txt": "kestrabo_test(test_game_economy LIBS game_economy game_flow)\n"},
             "upward link: tests/game/economy/CMakeLists.txt links game_flow"),
            ("a rules test in the scene",
             {"tests/game/economy/CMakeLists.txt": "kestrabo_test(test_game_economy LIBS game_economy game_scene)\n"},
             "tests/game/economy/ links game_scene"),
            ("a folder in no layer", {"game/weather/Rain.h": "#pragma once\n"}, "game/weather/ is in no layer"),
        ]
        for what, extra, message in cases:
            with self.subTest(what):
                rc, out = run({**self.CLEAN, **extra})
                self.assertEqual(rc, 1, out)
                self.assertIn(message, out)


if __name__ == "__main__":
    unittest.main()
