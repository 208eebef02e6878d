#!/usr/bin/env python3
"""pack-late.py FOLDER MOUNT DATA INDEX: the files under FOLDER in one file
DATA, and INDEX (JSON) saying where each lies in it and where it goes in the
game's file system (MOUNT/its path under FOLDER). The page fetches both once
the first level stands (index.html) and writes the files in."""
import json
import os
import sys


def main():
    folder, mount, data_path, index_path = sys.argv[1:5]
    files = []
    offset = 0
    with open(data_path + ".tmp", "wb") as data:
        for root, dirs, names in os.walk(folder):
            dirs.sort()
            for name in sorted(names):
                path = os.path.join(root, name)
                with open(path, "rb") as f:
                    body = f.read()
                data.write(body)
                relative = os.path.relpath(path, folder).replace(os.sep, "/")
                files.append({"path": f"{mount}/{relative}", "start": offset, "end": offset + len(body)})
                offset += len(body)
    with open(index_path + ".tmp", "w") as index:
        json.dump({"bytes": offset, "files": files}, index, indent=1)
    os.replace(data_path + ".tmp", data_path)
    os.replace(index_path + ".tmp", index_path)


if __name__ == "__main__":
    main()
