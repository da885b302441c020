#!/usr/bin/env bash
# Mutation run: applies each mutation listed in tests/mutation/mutants/*.txt, one at a time, to a
# scratch copy of the tracked tree, builds only the test that should catch it, runs that test and
# says whether the mutation was KILLED (the test failed) or SURVIVED (it passed).
#
#   bash tests/mutation/run.sh              every mutation
#   bash tests/mutation/run.sh name...      only these
#   bash tests/mutation/run.sh -f list.txt  the mutations of another list (derive.py makes some)
#
# The copy and its build live in build-mutation/ (HORLANE_MUTATION_DIR moves them) and are kept
# between runs, so a second run rebuilds only what the mutations touch. The copy is taken from the
# working tree's tracked files, uncommitted edits included. Each test first runs unmutated: a test
# that fails without a mutation can't judge one. Exit status is non-zero when a mutation survived,
# did not build, or a test failed unmutated.
#
# A list is a set of blocks separated by blank lines; lines starting with # are comments:
#   name: short-unique-name
#   file: path/relative/to/repo.cpp
#   find: exact text that occurs exactly once in that file (one line, taken literally)
#   replace: replacement text (may be empty)
#   test: ctest test name that must fail; the executable it runs is built
#   target: optional build target of that executable, when the test is not named after it
#   env: optional VAR=value pairs for that run, space separated
#   why: one line: the plausible bug this stands for
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
repo=$(git -C "$here" rev-parse --show-toplevel)
export HORLANE_MUTATION_REPO=$repo
export HORLANE_MUTATION_WORK=${HORLANE_MUTATION_DIR:-$repo/build-mutation}
export HORLANE_MUTATION_LAUNCHER=
if command -v ccache >/dev/null; then HORLANE_MUTATION_LAUNCHER=ccache; fi
exec python3 -u - "$@" <<'PY'
import json, os, shlex, shutil, subprocess, sys, time

repo = os.environ["HORLANE_MUTATION_REPO"]
work = os.environ["HORLANE_MUTATION_WORK"]
launcher = os.environ["HORLANE_MUTATION_LAUNCHER"]
jobs = os.environ.get("HORLANE_MUTATION_JOBS", "2")
timeout = os.environ.get("HORLANE_MUTATION_TIMEOUT", "600")
# The build sits inside the copy as build/ does in the tree, so the compiler sees the same
# relative paths and ccache finds what the tree's own builds left.
src, logs = os.path.join(work, "src"), os.path.join(work, "logs")
bld = os.path.join(src, "build")
KEYS = ("name", "file", "find", "replace", "test", "target", "env", "why")
REQUIRED = ("name", "file", "find", "replace", "test")


def fail(msg):
    print("run.sh: " + msg, file=sys.stderr)
    sys.exit(2)


def parse(path):
    blocks, block, rel = [], {}, os.path.relpath(path, repo)
    lines = open(path, encoding="utf-8").read().split("\n")
    for no, line in enumerate(lines + [""], 1):
        if line.startswith("#"):
            continue
        if not line.strip():
            if block:
                missing = [k for k in REQUIRED if k not in block]
                if missing:
                    fail("%s:%d: block lacks %s" % (rel, no, ", ".join(missing)))
                block["where"] = "%s:%d" % (rel, block["line"])
                blocks.append(block)
                block = {}
            continue
        key, sep, value = line.partition(":")
        if not sep or key not in KEYS:
            fail("%s:%d: expected one of %s followed by ':'" % (rel, no, ", ".join(KEYS)))
        if key in block:
            fail("%s:%d: %s given twice in one block" % (rel, no, key))
        block.setdefault("line", no)
        block[key] = value[1:] if value.startswith(" ") else value
    return blocks


args, lists = [], []
argv = sys.argv[1:]
while argv:
    a = argv.pop(0)
    if a == "-f":
        if not argv:
            fail("-f needs a file")
        lists.append(os.path.abspath(argv.pop(0)))
    else:
        args.append(a)
if not lists:
    listdir = os.path.join(repo, "tests", "mutation", "mutants")
    lists = [os.path.join(listdir, f) for f in sorted(os.listdir(listdir)) if f.endswith(".txt")]
mutants = []
for f in lists:
    mutants += parse(f)
seen = {}
for m in mutants:
    if m["name"] in seen:
        fail("%s: name %s already used at %s" % (m["where"], m["name"], seen[m["name"]]))
    seen[m["name"]] = m["where"]
if args:
    unknown = [n for n in args if n not in seen]
    if unknown:
        fail("no mutation named " + ", ".join(unknown))
    mutants = [m for m in mutants if m["name"] in args]

# Every find must name one place in today's tree, and change it.
tracked = subprocess.run(["git", "-C", repo, "ls-files", "-z"], check=True, capture_output=True,
                         text=True).stdout.split("\0")
tracked = [t for t in tracked if t]
errors = []
for m in mutants:
    path = os.path.join(repo, m["file"])
    if m["file"] not in tracked or not os.path.isfile(path):
        errors.append("%s: %s: no such tracked file" % (m["where"], m["file"]))
        continue
    n = open(path, encoding="utf-8").read().count(m["find"])
    if n != 1 or m["find"] == m["replace"] or not m["find"]:
        errors.append("%s: %s: find occurs %d times in %s%s" % (
            m["where"], m["name"], n, m["file"],
            "" if m["find"] != m["replace"] else " and equals replace"))
if errors:
    fail("\n".join(errors))
if not mutants:
    fail("no mutations listed")

# Bring the scratch copy up to the working tree; files that already match keep their time stamps.
os.makedirs(src, exist_ok=True)
os.makedirs(logs, exist_ok=True)
copied = 0
for t in tracked:
    a, b = os.path.join(repo, t), os.path.join(src, t)
    if not os.path.isfile(a):
        continue
    data = open(a, "rb").read()
    if os.path.isfile(b) and open(b, "rb").read() == data:
        continue
    os.makedirs(os.path.dirname(b), exist_ok=True)
    open(b, "wb").write(data)
    shutil.copymode(a, b)
    copied += 1
print("scratch copy %s: %d file(s) refreshed" % (src, copied))

if not os.path.exists(os.path.join(bld, "CMakeCache.txt")):
    cmd = ["cmake", "-S", src, "-B", bld, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo"]
    if launcher:
        cmd.append("-DCMAKE_CXX_COMPILER_LAUNCHER=" + launcher)
    r = subprocess.run(cmd, capture_output=True, text=True)
    if r.returncode:
        print(r.stdout + r.stderr)
        fail("configuring the scratch build failed")


def envof(m):
    env = dict(os.environ)
    for pair in shlex.split(m.get("env", "")):
        k, sep, v = pair.partition("=")
        if not sep:
            fail("%s: env entry %r is not VAR=value" % (m["where"], pair))
        env[k] = v
    return env


targets = {}


def target_of(m):
    """The executable a ctest test runs: a test run in several variants (a scale, a font) has no
    target of its own name. A block's `target:` names it; else ctest's list, once it is built."""
    if m.get("target"):
        return m["target"]
    if not targets:
        r = subprocess.run(["ctest", "--test-dir", bld, "--show-only=json-v1"], capture_output=True,
                           text=True)
        for t in (json.loads(r.stdout).get("tests", []) if r.returncode == 0 else []):
            if t.get("command"):
                targets[t["name"]] = os.path.basename(t["command"][0])
    return targets.get(m["test"], m["test"])


def build_and_test(m, log):
    """Returns (built, passed, seconds of the test run)."""
    with open(log, "w") as out:
        r = subprocess.run(["nice", "cmake", "--build", bld, "--target", target_of(m),
                            "--parallel", jobs], stdout=out, stderr=subprocess.STDOUT)
        if r.returncode:
            return False, False, 0.0
        start = time.monotonic()
        r = subprocess.run(["ctest", "--test-dir", bld, "-R", "^%s$" % m["test"], "--no-tests=error",
                            "--timeout", timeout, "--output-on-failure"], env=envof(m),
                           stdout=out, stderr=subprocess.STDOUT)
        return True, r.returncode == 0, time.monotonic() - start


# Unmutated run of each test (and env) the chosen mutations need.
broken = set()
for key in sorted({(m["test"], m.get("env", "")) for m in mutants}):
    m = {"test": key[0], "env": key[1], "where": "baseline",
         "target": next((x.get("target", "") for x in mutants if x["test"] == key[0]), "")}
    log = os.path.join(logs, "baseline-%s.log" % key[0])
    built, passed, secs = build_and_test(m, log)
    label = key[0] + (" [%s]" % key[1] if key[1] else "")
    if not passed:
        broken.add(key)
        print("BROKEN    %s fails without a mutation (%s)" % (label, log))
    else:
        print("baseline  %s passes (%.1f s)" % (label, secs))

results = {"KILLED": [], "SURVIVED": [], "NOBUILD": [], "UNJUDGED": []}
for m in mutants:
    key = (m["test"], m.get("env", ""))
    if key in broken:
        results["UNJUDGED"].append(m["name"])
        print("UNJUDGED  %s (%s fails unmutated)" % (m["name"], m["test"]))
        continue
    path = os.path.join(src, m["file"])
    original = open(path, encoding="utf-8").read()
    if original.count(m["find"]) != 1:
        fail("%s: scratch copy of %s differs from the tree" % (m["where"], m["file"]))
    log = os.path.join(logs, m["name"] + ".log")
    try:
        open(path, "w", encoding="utf-8").write(original.replace(m["find"], m["replace"]))
        built, passed, secs = build_and_test(m, log)
    finally:
        open(path, "w", encoding="utf-8").write(original)
    verdict = "NOBUILD" if not built else "SURVIVED" if passed else "KILLED"
    results[verdict].append(m["name"])
    detail = "%s, %.1f s" % (m["test"], secs) if built else "see " + log
    print("%-9s %s (%s)" % (verdict, m["name"], detail))
    if verdict == "SURVIVED" and m.get("why"):
        print("          " + m["why"])

print("\n%d mutation(s): %d killed, %d survived, %d did not build, %d unjudged" % (
    len(mutants), len(results["KILLED"]), len(results["SURVIVED"]), len(results["NOBUILD"]),
    len(results["UNJUDGED"])))
for verdict in ("SURVIVED", "NOBUILD", "UNJUDGED"):
    if results[verdict]:
        print("%s: %s" % (verdict.lower(), " ".join(results[verdict])))
sys.exit(1 if results["SURVIVED"] or results["NOBUILD"] or results["UNJUDGED"] else 0)
PY
