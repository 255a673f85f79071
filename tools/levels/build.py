#!/usr/bin/env python3
"""Writes every gameplay scene and prefab from the level descriptions in
this folder. Run from anywhere; the files land under content/ and are
committed with the game.
"""
import os
import sys

sys.dont_write_bytecode = True

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import parking_scene  # noqa: E402
import torvane  # noqa: E402
import truck  # noqa: E402


def main():
    parking_scene.build_all()
    torvane.build_all()
    truck.build_all()


if __name__ == "__main__":
    main()
