#!/usr/bin/env python3
"""Publishes copies of a project, each with one attribute value or element text replaced by
a hostile value, and lists the runs that crash, leak, hang, assert or meet undefined
behaviour. Meant for a sanitizer build (see README); a run takes a while, so it is not a test.

usage: mutate-project.py PROGRAM PROJECT.vct WORK [--jobs N] [--start N] [--attributes-only]
"""
import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess

VALUES = ["", "-1", "99999999999", "x", "1e309", "-2147483648", "2147483647", "\u00ff\ufffe",
          "../../../../tmp/evil", "nan"]
TROUBLE = ["LeakSanitizer", "AddressSanitizer", "runtime error", "assert"]


def escape(value):
    return value.replace("&", "&amp;").replace("<", "&lt;").replace('"', "&quot;")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program")
    parser.add_argument("project")
    parser.add_argument("work")
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    parser.add_argument("--start", type=int, default=0)
    parser.add_argument("--attributes-only", action="store_true")
    args = parser.parse_args()

    text = open(args.project, encoding="utf-8").read()
    folder = args.project[:-len(".vct")]
    spots = [m.span(2) for m in re.finditer(r'([\w-]+)="([^"]*)"', text)]
    if not args.attributes_only:
        spots += [m.span(1) for m in re.finditer(r">([^<>\n]+)</", text)]
    cases = [(start, end, value) for (start, end) in spots for value in VALUES]
    suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "lsan.supp")
    env = dict(os.environ, UBSAN_OPTIONS="print_stacktrace=1",
               LSAN_OPTIONS=f"suppressions={suppressions}:print_suppressions=0")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    os.makedirs(args.work, exist_ok=True)

    def run(index):
        start, end, value = cases[index]
        case = os.path.join(args.work, f"case{index}")
        shutil.rmtree(case, ignore_errors=True)
        os.makedirs(case)
        # Hard links: the pictures are shared, the project file is each case's own.
        subprocess.run(["cp", "-al", folder, os.path.join(case, "P")], check=True)
        with open(os.path.join(case, "P.vct"), "w", encoding="utf-8") as f:
            f.write(text[:start] + escape(value) + text[end:])
        try:
            done = subprocess.run([args.program, "--publish", os.path.join(case, "P.vct"),
                                   "--output", os.path.join(case, "out")],
                                  env=dict(env, TMPDIR=case), capture_output=True, timeout=300, cwd=case)
            err, status = done.stderr.decode("utf-8", "replace"), done.returncode
        except subprocess.TimeoutExpired:
            err, status = "timed out", "timeout"
        trouble = [word for word in TROUBLE if word in err]
        if status == "timeout" or (isinstance(status, int) and status < 0):
            trouble.append(f"ended by {status}")
        if trouble:
            with open(os.path.join(args.work, f"case{index}.stderr"), "w") as f:
                f.write(err)
        shutil.rmtree(case, ignore_errors=True)
        context = text[max(0, start - 50):start]
        return f"case {index}: exit {status} {trouble or ''} value {value!r} after {context!r}", bool(trouble)

    with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
        for line, bad in pool.map(run, range(args.start, len(cases))):
            print(("TROUBLE " if bad else "ok ") + line, flush=True)


if __name__ == "__main__":
    main()
