#!/usr/bin/env bash
# scripts/run starts the demo through glintara_run_demo: in data/ of the
# repository, where the demo finds the repository's own Vantrel.glsl, with
# --file-lines and then the script's own arguments, unchanged. A stand-in
# binary in a scratch build folder reports where and with what it runs.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/lib.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/build/app"
cat >"$scratch/build/app/glintara" <<STANDIN
#!/usr/bin/env bash
pwd -P >"$scratch/cwd"
printf '%s\n' "\$@" >"$scratch/args"
cmp -s Vantrel.glsl "$GLINTARA_ROOT/data/Vantrel.glsl" && echo same >"$scratch/file"
STANDIN
chmod +x "$scratch/build/app/glintara"

failed=0
expect() { # WHAT EXPECTED ACTUAL
    if [ "$2" != "$3" ]; then
        printf 'FAIL: %s\n  expected: %q\n  actual:   %q\n' "$1" "$2" "$3" >&2
        failed=1
    fi
}

# Started from elsewhere, with arguments holding blanks and an empty one.
(cd / && glintara_run_demo "$scratch/build" --panel "two words" "")
expect "working directory" "$(cd "$GLINTARA_ROOT/data" && pwd -P)" "$(cat "$scratch/cwd")"
expect "arguments" "$(printf '%s\n' --file-lines --panel "two words" "")" "$(cat "$scratch/args")"
expect "Vantrel.glsl of the working directory" same "$(cat "$scratch/file" 2>/dev/null || true)"

# Without arguments of its own the demo gets only --file-lines.
(glintara_run_demo "$scratch/build")
expect "arguments when none are given" --file-lines "$(cat "$scratch/args")"

# A build folder without the demo is an error, not a start of something else.
if (glintara_run_demo "$scratch/nothing" 2>/dev/null); then
    echo "FAIL: glintara_run_demo started with no binary" >&2
    failed=1
fi
exit $failed
