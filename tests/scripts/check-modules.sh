#!/usr/bin/env bash
# scripts/check-modules on small trees of its own: a .cpp and its header
# are one module, a seam header and its platform files are one module, and
# each rule fails with the include lines that break it; a clean tree passes.
set -euo pipefail
checker="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/check-modules"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

# tree NAME FILE=LINE... : a fresh tree of files, each holding its lines
# (\n separates lines), under $scratch/NAME.
tree() {
    local dir="$scratch/$1"
    shift
    local spec
    for spec in "$@"; do
        mkdir -p "$dir/$(dirname "${spec%%=*}")"
        printf '%b\n' "${spec#*=}" >"$dir/${spec%%=*}"
    done
}

# expect NAME STATUS [TEXT...]: the checker over tree NAME exits with
# STATUS and prints every TEXT, each as a whole line.
expect() {
    local name="$1" status="$2"
    shift 2
    local out actual=0
    out=$("$checker" --root "$scratch/$name" app lib) || actual=$?
    [ "$actual" = "$status" ] || fail "$name: exit $actual, expected $status; printed:"$'\n'"$out"
    local text
    for text in "$@"; do
        grep -qxF -- "$text" <<<"$out" || fail "$name: no line '$text' in:"$'\n'"$out"
    done
}

# A .cpp including its own header, a header-only module, a seam header
# whose two platform files include a module that includes the seam's
# header only: no circle.
tree clean \
    'lib/Math.h=#pragma once' \
    'lib/Mesh.h=#include "lib/Math.h"' \
    'lib/Mesh.cpp=#include "lib/Mesh.h"\n#include "lib/Math.h"' \
    'app/Scene.h=#pragma once' \
    'app/Scene.cpp=#include "app/Scene.h"\n#include "lib/Mesh.h"\n#include <vector>' \
    'app/Demo.cpp=#include "app/Scene.h"\n#include "app/seam/Frame.h"' \
    'app/seam/Frame.h=#pragma once' \
    'app/seam/FrameDesktop.cpp=#include "app/seam/Frame.h"\n#include "app/Scene.h"' \
    'app/seam/FrameWeb.cpp=#include "app/seam/Frame.h"\n#include "app/Scene.h"'
expect clean 0 "module graph: 5 modules in app lib, no circle"

# Two modules including each other, each through its .cpp.
tree pair \
    'lib/A.h=#pragma once' 'lib/A.cpp=#include "lib/A.h"\n#include "lib/B.h"' \
    'lib/B.h=#pragma once' 'lib/B.cpp=#include "lib/B.h"\n\n#include "lib/A.h"'
expect pair 1 "module circle: lib/A <-> lib/B" \
    "  lib/A.cpp:2 includes lib/B.h" "  lib/B.cpp:3 includes lib/A.h"

# A seam is one module: its web file closes a circle of three.
tree seam \
    'lib/A.h=#pragma once' 'lib/A.cpp=#include "lib/B.h"' \
    'lib/B.h=#include "lib/Seam.h"' \
    'lib/Seam.h=#pragma once' 'lib/SeamDesktop.cpp=#include "lib/Seam.h"' \
    'lib/SeamWeb.cpp=#include "lib/A.h"'
expect seam 1 "module circle: lib/A -> lib/B -> lib/Seam -> lib/A" \
    "  lib/SeamWeb.cpp:1 includes lib/A.h"

# A file beside its header, found by a plain name, counts as well; a
# header with a .cpp of its own is no seam: ThingWeb.cpp is a module of
# its own, so Thing and ThingJson make no circle.
tree beside \
    'lib/Thing.h=#pragma once' 'lib/Thing.cpp=#include "Thing.h"' \
    'lib/ThingJson.h=#include "lib/Thing.h"' 'lib/ThingJson.cpp=#include "lib/ThingJson.h"' \
    'lib/ThingWeb.cpp=#include "lib/ThingJson.h"\n#include "lib/Thing.h"' \
    'lib/Loop.h=#pragma once' 'lib/Loop.cpp=#include "Other.h"' \
    'lib/Other.h=#include "Loop.h"'
expect beside 1 "module circle: lib/Loop <-> lib/Other"
# (the output is taken whole first: the checker's exit status of 1 must
# not hide what grep finds)
out=$("$checker" --root "$scratch/beside" app lib || true)
if grep -q Thing <<<"$out"; then
    fail "beside: Thing reported in a circle"
fi

# Folders: app's subfolders using each other back, the top-level folders
# in a circle, and app's root (not its entry) reaching into a subfolder.
tree folders \
    'app/one/A.h=#pragma once' 'app/one/A.cpp=#include "app/two/B.h"' \
    'app/two/B.h=#pragma once' 'app/two/C.cpp=#include "app/one/A.h"' \
    'app/State.cpp=#include "app/one/A.h"' 'app/Demo.cpp=#include "app/two/B.h"' \
    'lib/L.h=#pragma once' 'lib/L.cpp=#include "app/two/B.h"' \
    'app/two/D.cpp=#include "lib/L.h"'
expect folders 1 "folder circle: app <-> lib" "app folder circle: app/one <-> app/two" \
    "app/'s root reaches into its subfolders (only Demo and main may):" \
    "  app/State.cpp:1 includes app/one/A.h"
out=$("$checker" --root "$scratch/folders" app lib || true)
if grep -q "app/Demo.cpp" <<<"$out"; then
    fail "folders: the entry's includes reported"
fi
exit $failed
