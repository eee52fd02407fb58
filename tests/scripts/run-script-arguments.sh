#!/usr/bin/env bash
# scripts/run itself, not only the library function it ends in: its own
# arguments reach the demo unchanged, after --file-lines, in data/. The
# script runs from a scratch copy of scripts/ whose lib.sh is the real one
# with the install and the build replaced at its end by stand-ins that
# record what they were asked; the build folder holds a stand-in demo that
# reports where and with what it runs. Nothing is installed or built.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
copy="$scratch/repo"
mkdir -p "$copy/scripts" "$copy/data" "$copy/build/release/app"
cp "$root/scripts/run" "$copy/scripts/run"
cp "$root/data/Vantrel.glsl" "$copy/data/Vantrel.glsl"
{
    cat "$root/scripts/lib.sh"
    cat <<'STANDINS'
glintara_install_packages() { printf '%s\n' "$@" >"$GLINTARA_ROOT/installed"; }
glintara_build() { printf '%s\n' "$@" >"$GLINTARA_ROOT/built"; }
STANDINS
} >"$copy/scripts/lib.sh"
cat >"$copy/build/release/app/glintara" <<'STANDIN'
#!/usr/bin/env bash
pwd -P >"$GLINTARA_ROOT/cwd"
printf '[%s]\n' "$@" >"$GLINTARA_ROOT/args"
STANDIN
chmod +x "$copy/scripts/run" "$copy/build/release/app/glintara"

failed=0
expect() { # WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
        failed=1
    fi
}

# run_script ARGS...: scripts/run of the copy, started from elsewhere.
run_script() {
    rm -f "$copy/args" "$copy/cwd" "$copy/built"
    (cd / && "$copy/scripts/run" "$@") || {
        echo "FAIL: scripts/run $* exited with $?" >&2
        failed=1
    }
}

# The demo's arguments (one a line, in brackets) begin with --file-lines
# and end with the script's own, whatever the script may name in between.
run_script --panel "two words" ""
args=$(cat "$copy/args" 2>/dev/null || true)
expect "the first argument" "[--file-lines]" "$(head -n 1 <<<"$args")"
expect "the script's own arguments, last and unchanged" \
    "$(printf '[%s]\n' --panel "two words" "")" "$(tail -n 3 <<<"$args")"
expect "working directory" "$(cd "$copy/data" && pwd -P)" "$(cat "$copy/cwd" 2>/dev/null || true)"
expect "the release build of the repository" "$copy/build/release" \
    "$(head -n 1 "$copy/built" 2>/dev/null || true)"
grep -qx -- -DCMAKE_BUILD_TYPE=Release "$copy/built" ||
    expect "a release build" -DCMAKE_BUILD_TYPE=Release "$(cat "$copy/built")"

# With no arguments of its own, the demo gets only what the script names.
run_script
expect "the demo's arguments without the script's own" "$(head -n -3 <<<"$args")" \
    "$(cat "$copy/args" 2>/dev/null || true)"
exit $failed
