#!/usr/bin/env bash
# Shared helpers of the project's scripts: installing what is missing on
# Debian/Ubuntu, and configuring and building one build folder.

GLINTARA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export GLINTARA_ROOT

# The package lists are read by the scripts that source this file (hence
# the shellcheck directives: SC2034 says a variable is unused).
# Packages the demo needs to build and run.
# shellcheck disable=SC2034
GLINTARA_RUN_PACKAGES=(build-essential cmake pkg-config libgl-dev libgl1-mesa-dri
                       libglfw3-dev libglew-dev libimgui-dev nlohmann-json3-dev)
# Packages the tests, benchmarks and tools need on top of those.
# shellcheck disable=SC2034
GLINTARA_TEST_PACKAGES=(googletest libgtest-dev libbenchmark-dev libpng-dev xvfb xdotool
                        imagemagick x11-utils)
# Packages of the checks beyond the plain test run: clang for the fuzzer
# (its sanitizer and fuzzer runtime, whose package name carries clang's
# version, comes from glintara_install_clang_runtime), valgrind, and the
# scripts' own lint, shellcheck.
# shellcheck disable=SC2034
GLINTARA_CHECK_PACKAGES=(clang valgrind shellcheck)

glintara_die() {
    echo "glintara: $*" >&2
    exit 1
}

glintara_missing_debian_packages() {
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            printf '%s\n' "$pkg"
        fi
    done
}

glintara_as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    elif command -v sudo >/dev/null 2>&1; then
        sudo "$@"
    else
        glintara_die "need root (or sudo) to run: $*"
    fi
}

# glintara_install_packages PKG...: installs whatever is missing on
# Debian/Ubuntu; elsewhere checks for the libraries and stops with a list of
# what to install when they are not found.
glintara_install_packages() {
    if command -v apt-get >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1; then
        local missing
        missing=$(glintara_missing_debian_packages "$@")
        if [ -n "$missing" ]; then
            echo "glintara: installing missing packages:" $missing
            glintara_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
                glintara_die "apt-get update failed"
            # shellcheck disable=SC2086
            glintara_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing ||
                glintara_die "apt-get install failed for:" $missing
        fi
        return 0
    fi
    if command -v cmake >/dev/null 2>&1 && command -v pkg-config >/dev/null 2>&1 &&
        pkg-config --exists glfw3 glew; then
        return 0
    fi
    cat >&2 <<'MSG'
glintara: this script installs packages on Debian and Ubuntu only.
Install these yourself, then run it again:
  Fedora:  sudo dnf install gcc-c++ cmake pkgconf glfw-devel glew-devel mesa-libGL-devel
           (tests also: gtest-devel google-benchmark-devel libpng-devel xorg-x11-server-Xvfb
            xdotool ImageMagick xorg-x11-utils clang compiler-rt valgrind ShellCheck)
On macOS and Windows (both untested) the tests and these scripts do not run;
README.md says how to build the demo alone there.
MSG
    exit 1
}

# The major version of the clang on PATH, empty when there is none.
glintara_clang_major_version() {
    command -v clang >/dev/null 2>&1 || return 0
    clang --version 2>/dev/null | sed -n 's/^.*clang version \([0-9][0-9]*\).*$/\1/p' | head -n 1
}

# glintara_install_clang_runtime: installs clang when it is missing, then
# the compiler-rt package (sanitizer and libFuzzer runtimes) of the very
# clang version installed: libclang-rt-N-dev, or on older releases, which
# ship the runtimes inside it, libclang-common-N-dev. Elsewhere than on
# Debian and Ubuntu the runtimes come with the system's clang package.
glintara_install_clang_runtime() {
    glintara_install_packages clang
    command -v apt-get >/dev/null 2>&1 && command -v dpkg-query >/dev/null 2>&1 || return 0
    local version
    version=$(glintara_clang_major_version)
    [ -n "$version" ] || glintara_die "clang is installed but its version is unknown"
    local runtime="libclang-rt-$version-dev"
    [ -z "$(glintara_missing_debian_packages "$runtime")" ] && return 0
    # A machine whose package lists were never fetched knows no package.
    if ! apt-cache show "$runtime" >/dev/null 2>&1; then
        glintara_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
            glintara_die "apt-get update failed"
    fi
    if ! apt-cache show "$runtime" >/dev/null 2>&1; then
        runtime="libclang-common-$version-dev"
    fi
    glintara_install_packages "$runtime"
}

# glintara_build DIR [CMAKE ARGS...]: configures (once) and builds DIR.
glintara_build() {
    local dir="$1"
    shift
    cmake -S "$GLINTARA_ROOT" -B "$dir" "$@" || glintara_die "configuring $dir failed"
    cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" || glintara_die "building $dir failed"
}

# glintara_run_demo BUILD_DIR [ARGS...]: starts BUILD_DIR's desktop demo in
# data/, on the repository's own Vantrel.glsl (the demo reads the file of
# its working directory), so that an edit is what runs, git diff shows it
# and git checkout data/Vantrel.glsl undoes it. Errors name that file's
# lines (--file-lines); ARGS go on to the demo. Does not return.
glintara_run_demo() {
    local build="$1"
    shift
    local binary="$build/app/glintara"
    [ -x "$binary" ] || glintara_die "no demo binary at $binary"
    cd "$GLINTARA_ROOT/data" || glintara_die "cannot enter $GLINTARA_ROOT/data"
    exec "$binary" --file-lines "$@"
}

# The private X server of a script, if it started one.
xvfb_pid=""
xvfb_dir=""
stop_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    [ -n "$xvfb_dir" ] && rm -rf "$xvfb_dir"
    return 0
}

# Xvfb picks a free display itself and writes its number to fd 3 once it is
# ready; a server that lost a race for a number exits, so retry. -noreset:
# by default the server resets whenever its last client leaves, and a demo
# that connects during the reset fails to open the display.
start_private_xvfb() {
    xvfb_dir=$(mktemp -d)
    for _ in 1 2 3 4 5; do
        rm -f "$xvfb_dir/display"
        Xvfb -screen 0 1280x1024x24 -nolisten tcp -noreset -displayfd 3 3>"$xvfb_dir/display" \
            >"$xvfb_dir/xvfb.log" 2>&1 &
        xvfb_pid=$!
        for _ in $(seq 1 100); do
            if [ -s "$xvfb_dir/display" ]; then
                DISPLAY=":$(head -n 1 "$xvfb_dir/display")"
                export DISPLAY
                echo "glintara: private Xvfb on $DISPLAY (pid $xvfb_pid)" >&2
                return 0
            fi
            kill -0 "$xvfb_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
        xvfb_pid=""
    done
    cat "$xvfb_dir/xvfb.log" >&2 || true
    glintara_die "could not start Xvfb"
}

# glintara_use_display: without a DISPLAY, starts a private Xvfb for this
# script and stops it (by its pid) when the script ends, also on failure.
glintara_use_display() {
    trap stop_xvfb EXIT
    if [ -z "${DISPLAY:-}" ]; then
        start_private_xvfb
    fi
}

# The web build: Debian's emscripten, and Debian's chromium for its tests.
# Without --no-install-recommends apt pulls in over a hundred packages more.
GLINTARA_WEB_PACKAGES=(emscripten chromium)

# glintara_install_web_tools: emscripten and chromium, and Node with npm
# only where no node and npm are on PATH.
glintara_install_web_tools() {
    command -v apt-get >/dev/null 2>&1 ||
        glintara_die "the web build installs Debian's emscripten and chromium: apt-get is needed"
    local missing
    missing=$(glintara_missing_debian_packages "${GLINTARA_WEB_PACKAGES[@]}")
    if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
        missing="$missing nodejs npm"
    fi
    missing=$(echo $missing)
    if [ -n "$missing" ]; then
        echo "glintara: installing missing packages:" $missing
        glintara_as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q ||
            glintara_die "apt-get update failed"
        # shellcheck disable=SC2086
        glintara_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q \
            --no-install-recommends $missing || glintara_die "apt-get install failed for:" $missing
    fi
}

# emcc at -O1 and above loads Debian's acorn, which a Node from elsewhere
# does not find by itself.
glintara_web_env() {
    export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
    export PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1
}

# glintara_build_web DIR: configures (once) and builds the web target in
# DIR; the folder to serve is then DIR/site. It installs nothing: emscripten
# and web/'s packages (the page's script is bundled by their esbuild) must
# be there already.
glintara_build_web() {
    local dir="$1"
    glintara_web_env
    command -v emcmake >/dev/null 2>&1 ||
        glintara_die "emscripten is missing: scripts/build-web or scripts/test installs it"
    glintara_web_node_modules_current ||
        glintara_die "web/node_modules is missing or older than web/package-lock.json:" \
            "scripts/build-web or scripts/test runs npm ci"
    emcmake cmake -S "$GLINTARA_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null ||
        glintara_die "configuring the web build in $dir failed"
    cmake --build "$dir" -j "$(nproc 2>/dev/null || echo 2)" ||
        glintara_die "building the web build in $dir failed"
}

# glintara_web_node_modules_current: true when web/node_modules holds every
# package of the committed package-lock.json at its version (npm's own
# record of what it installed); the platform packages that npm skips are
# marked optional there.
glintara_web_node_modules_current() {
    local web="$GLINTARA_ROOT/web"
    [ -f "$web/node_modules/.package-lock.json" ] && command -v node >/dev/null 2>&1 || return 1
    (cd "$web" && node -e '
        const wanted = require("./package-lock.json").packages;
        const installed = require("./node_modules/.package-lock.json").packages;
        const missing = Object.keys(wanted).filter((name) => name !== "" &&
            !wanted[name].optional && installed[name]?.version !== wanted[name].version);
        process.exit(missing.length === 0 ? 0 : 1);')
}

# glintara_web_node_modules: the browser driver and the bundler from the
# committed package-lock.json (no browser download: Debian's chromium is
# used).
glintara_web_node_modules() {
    glintara_web_env
    if ! glintara_web_node_modules_current; then
        (cd "$GLINTARA_ROOT/web" && npm ci --no-audit --no-fund) || glintara_die "npm ci in web/ failed"
    fi
}
