#!/usr/bin/python3
"""Runs Debian's Orca launcher (/usr/bin/orca, with the same options) under a process name of its
own. Orca looks for other Orcas of the same user by the process name "orca": it refuses to start
beside one, and --replace ends them. Under this name it neither sees nor is seen by another Orca,
so a test's Orca and the user's own, or another test's, run side by side. Its debug file is
written line by line, so that a test reads what it said as it says it."""

import builtins
import sys

LAUNCHER = "/usr/bin/orca"
NAME = "pigmora-orca"  # the kernel keeps 15 characters

launcher = {"__name__": "orca_launcher", "__file__": LAUNCHER}
with open(LAUNCHER, encoding="utf-8") as source:
    exec(compile(source.read(), LAUNCHER, "exec"), launcher)  # noqa: S102 - Debian's own launcher

set_name = launcher["setProcessName"]
launcher["setProcessName"] = lambda _name: set_name(NAME)
launcher["otherOrcas"] = lambda: []
launcher["open"] = lambda file, mode="r", *args, **kwargs: builtins.open(file, mode, buffering=1)
sys.argv[0] = LAUNCHER
sys.exit(launcher["main"]())
