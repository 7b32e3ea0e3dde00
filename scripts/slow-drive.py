#!/usr/bin/python3
"""A drive that stops answering when it is told to: a small read-only FUSE
file system for the end-to-end tests of a drive that does not answer.

    slow-drive.py MOUNTPOINT CONTROL_FILE

It holds the folders Slow, Slow/Inner and Work. Before each call it reads
CONTROL_FILE (again every 50 ms while it waits):
  - "hang": a folder's listing waits, as a share that does not answer;
    looking a name up and the volume's figures still answer. Under Wine the
    server of the session opens files for its processes (and asks for the
    volume's figures of each one it opens): were that to wait, every
    process of the session would wait with it, whatever the program under
    test does.
  - "hang all": looking a name up and the volume's figures wait too (a
    look at a folder's attributes, which the process asking makes itself).
  - anything else, or no file: every call answers at once.
The kernel keeps no names or attributes: each look goes to the file system.
Run it with Debian's /usr/bin/python3, whose python3-fusepy provides the
module fusepy; it stays in the foreground until it is unmounted.
"""

import errno
import stat
import sys
import time

import fusepy

FOLDERS = {"/": ["Slow", "Work"], "/Slow": ["Inner"], "/Slow/Inner": [], "/Work": []}


class SlowDrive(fusepy.Operations):
    def __init__(self, control):
        self.control = control
        self.started = time.time()

    def _wait_for_an_answer(self, lookup=False):
        while True:
            try:
                with open(self.control) as f:
                    word = f.read().strip()
            except OSError:
                word = ""
            if word != "hang all" and (lookup or word != "hang"):
                return
            time.sleep(0.05)

    def getattr(self, path, fh=None):
        self._wait_for_an_answer(lookup=True)
        if path not in FOLDERS:
            raise fusepy.FuseOSError(errno.ENOENT)
        return {"st_mode": stat.S_IFDIR | 0o755, "st_nlink": 2, "st_size": 0,
                "st_ctime": self.started, "st_mtime": self.started, "st_atime": self.started}

    def readdir(self, path, fh):
        self._wait_for_an_answer()
        if path not in FOLDERS:
            raise fusepy.FuseOSError(errno.ENOENT)
        return [".", ".."] + FOLDERS[path]

    def statfs(self, path):
        self._wait_for_an_answer(lookup=True)
        return {"f_bsize": 4096, "f_frsize": 4096, "f_blocks": 1024, "f_bfree": 512, "f_bavail": 512,
                "f_files": 16, "f_ffree": 8, "f_namemax": 255}

    def access(self, path, amode):
        self._wait_for_an_answer(lookup=True)
        if path not in FOLDERS:
            raise fusepy.FuseOSError(errno.ENOENT)
        return 0


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: slow-drive.py MOUNTPOINT CONTROL_FILE")
    fusepy.FUSE(SlowDrive(sys.argv[2]), sys.argv[1], foreground=True, ro=True, nothreads=False,
                attr_timeout=0, entry_timeout=0, negative_timeout=0)


if __name__ == "__main__":
    main()
