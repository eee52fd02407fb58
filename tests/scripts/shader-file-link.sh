#!/usr/bin/env bash
# The Vantrel.glsl beside the desktop binary, through real builds of a
# scratch copy of the repository (the repository's own data/Vantrel.glsl
# is never touched): the build links it to data/Vantrel.glsl; an edit of
# data/Vantrel.glsl survives a relink and is what the demo started beside
# the binary reads; a file of the user's own there is never written over
# (the build warns when it differs), and one that only repeats data/'s text
# gives way to the link.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

scratch=$(mktemp -d)
demo_pid=""
cleanup() {
    if [ -n "$demo_pid" ]; then
        kill "$demo_pid" 2>/dev/null || true
        wait "$demo_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch"
    stop_xvfb
}
glintara_use_display
trap cleanup EXIT

repo="$scratch/repo"
mkdir -p "$repo"
(cd "$GLINTARA_ROOT" && tar --exclude=./build --exclude='./build-*' --exclude=./.git \
    --exclude=./web/node_modules -cf - .) | (cd "$repo" && tar -xf -)
build="$repo/build"
placed="$build/app/Vantrel.glsl"
data="$repo/data/Vantrel.glsl"

failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}
build_demo() { # writes the build's output to $scratch/build.log
    cmake --build "$build" -j 6 >"$scratch/build.log" 2>&1 || {
        cat "$scratch/build.log" >&2
        glintara_die "the scratch build failed"
    }
}
relink() {
    touch "$repo/app/main.cpp"
    build_demo
}
expect_link() { # WHEN
    if [ ! -L "$placed" ] || [ "$(readlink -f "$placed")" != "$(readlink -f "$data")" ]; then
        fail "$1: $placed is no symbolic link to $data ($(ls -l "$placed" 2>&1))"
    fi
}

cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DGLINTARA_BUILD_TESTS=OFF \
    -DGLINTARA_BUILD_BENCH=OFF -DGLINTARA_BUILD_TOOLS=OFF >/dev/null ||
    glintara_die "configuring the scratch build failed"
build_demo
expect_link "after the first build"

# An edit of the repository's file: a line that does not compile in the
# Phong fragment shader.
mark="float shaderFileLinkMark = ;"
sed -i "/^#beginglsl fragmentshader fragmentShader_PhongPhong/{n;a\\
$mark
}" "$data"
grep -qxF "$mark" "$data" || glintara_die "the edit was not made"
relink
expect_link "after a relink"
grep -qxF "$mark" "$placed" || fail "the edit is gone after a relink"

# The demo started beside its binary builds from the edited file.
(cd "$build/app" && exec ./glintara >"$scratch/out" 2>"$scratch/err") &
demo_pid=$!
names="   Above errors from compiling: fragmentShader_PhongPhong, calcPhongLighting, applyTextureMap."
for _ in $(seq 1 300); do
    grep -qxF "$names" "$scratch/out" 2>/dev/null && break
    kill -0 "$demo_pid" 2>/dev/null || break
    sleep 0.1
done
grep -qxF "$names" "$scratch/out" ||
    fail "the demo beside the binary did not build the edited file: $(cat "$scratch/out" "$scratch/err")"
kill "$demo_pid" 2>/dev/null || true
wait "$demo_pid" 2>/dev/null || true
demo_pid=""

# A file of the user's own in the link's place is kept, with a warning.
rm "$placed"
echo "// my own shader file" >"$placed"
relink
[ ! -L "$placed" ] && [ "$(cat "$placed")" = "// my own shader file" ] ||
    fail "the build wrote over a file that differs from data/Vantrel.glsl"
grep -q "differs from" "$scratch/build.log" ||
    fail "no warning at build time about the differing file: $(cat "$scratch/build.log")"

# A copy with data/'s text loses nothing: the link takes its place.
rm "$placed"
cp "$data" "$placed"
build_demo
expect_link "after a build over an identical copy"

# With the link gone, the next build puts it back.
rm "$placed"
build_demo
expect_link "after a build with no file beside the binary"
exit $failed
