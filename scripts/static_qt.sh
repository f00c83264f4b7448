# shellcheck shell=bash
# Sourced by windows.sh and package.sh: a static Qt from Debian's own qt6-base source of the host
# Qt's version, built once into a prefix in the cache outside the clone, and the licence texts of
# that source for the releases' notices. Expects $sudo ("" or "sudo") and $cache.
# Its settings are read, and $sudo and $cache set, by the scripts that source it:
# shellcheck disable=SC2034,SC2154

qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
host_qt=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)
# The options both static Qts share, in the order their cache keys were made with.
qt_base_options=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON
)
# What the program does not use.
qt_unused_options=(
  -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF
)
# Parts of Core, Gui and Widgets the program never reaches: dialogs, widgets and formats it does not
# show or read, style sheets (it sets none), shared memory.
qt_lite_options=(
  -DFEATURE_sharedmemory=OFF -DFEATURE_systemsemaphore=OFF -DFEATURE_sessionmanager=OFF
  -DFEATURE_textodfwriter=OFF -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF
  -DFEATURE_pdf=OFF -DFEATURE_movie=OFF -DFEATURE_gif=OFF -DFEATURE_ico=OFF
  -DFEATURE_imageformat_ppm=OFF -DFEATURE_imageformat_xbm=OFF
  -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF -DFEATURE_undoview=OFF
  -DFEATURE_style_stylesheet=OFF -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF
  -DFEATURE_filedialog=OFF -DFEATURE_inputdialog=OFF -DFEATURE_errormessage=OFF
  -DFEATURE_progressdialog=OFF -DFEATURE_wizard=OFF -DFEATURE_calendarwidget=OFF
  -DFEATURE_datetimeedit=OFF -DFEATURE_dial=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_mdiarea=OFF
  -DFEATURE_splashscreen=OFF -DFEATURE_keysequenceedit=OFF -DFEATURE_fontcombobox=OFF
)
# Qt's own copies of these libraries go inside the program.
qt_bundled_options=(
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)
# Debian's source entries, the same mirrors and suites as the binary ones, for Qt's source.
enable_sources() {
  [ -n "$(apt-cache showsrc qt6-base 2>/dev/null)" ] && return 0
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed '/^Types:/s/.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      $sudo tee /etc/apt/sources.list.d/vantrel-deb-src.sources >/dev/null
  else
    grep -h '^deb .*debian' /etc/apt/sources.list | sed 's/^deb /deb-src /' |
      $sudo tee /etc/apt/sources.list.d/vantrel-deb-src.list >/dev/null
  fi
  # The lists lock may be held by another apt for a while.
  local waited=0
  until $sudo apt-get update -qq; do
    [ $waited -lt 900 ] || return 1
    sleep 10
    waited=$((waited + 10))
  done
}

# Unpacks Debian's qt6-base source of the host version into a new folder below $1; prints its path.
qt_source() {
  enable_sources
  (cd "$1" && { apt-get source -qq "qt6-base=$qt_version" >/dev/null 2>&1 ||
    apt-get source -qq qt6-base >/dev/null; })
  find "$1" -maxdepth 1 -type d -name 'qt6-base-*' | head -n 1
}

# How build_static_qt builds, for the cache keys of the prefixes built since it holds the paths of
# the build out of the libraries.
qt_recipe="fixed prefix, file prefix map"

# Usage: build_static_qt PREFIX LABEL JOBS cmake-arg...   (nothing to do once PREFIX is complete)
# The libraries name neither the build folder (in assertions' file names) nor the cache (Qt's
# configured prefix), so the programs linked with them are the same bytes wherever Qt was built.
build_static_qt() {
  local prefix=$1 label=$2 jobs=$3
  shift 3
  [ -f "$prefix/.complete" ] && return 0
  local work src lock
  mkdir -p "$cache"
  # One build per prefix: a second run at the same time waits for the first, then finds it complete
  # (a prefix, once complete, is never replaced).
  exec {lock}>"$prefix.lock"
  if ! flock -n "$lock"; then
    echo "Waiting for the build of $prefix that another run holds"
    flock "$lock"
  fi
  if [ -f "$prefix/.complete" ]; then
    exec {lock}>&-
    return 0
  fi
  work=$(mktemp -d -p "$cache" qt-build.XXXXXX)
  trap 'rm -rf "$work"' EXIT
  echo "Building Qt $qt_version for $label into $prefix ($jobs jobs)"
  src=$(qt_source "$work")
  rm -rf "$prefix"
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_INSTALL_PREFIX=/opt/vantrel-qt \
    -DCMAKE_C_FLAGS="-ffile-prefix-map=$work=/qt" -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$work=/qt" \
    "$@" >"$work/configure.log" || { tail -n 40 "$work/configure.log"; return 1; }
  cmake --build "$work/build" --parallel "$jobs"
  cmake --install "$work/build" --prefix "$prefix" >/dev/null
  touch "$prefix/.complete"
  exec {lock}>&-
  rm -rf "$work"
  trap - EXIT
}

# The licence texts and attributions (qt_attribution.json) of Qt's source, kept once per version:
# prints the folder, which holds the source's own tree below qt6-base/.
qt_licences() {
  local dir=$cache/qt6-base-${qt_version}-licences
  if [ ! -f "$dir/.complete" ]; then
    local work src
    mkdir -p "$cache"
    work=$(mktemp -d -p "$cache" qt-licences.XXXXXX)
    src=$(qt_source "$work")
    rm -rf "$dir"
    mkdir -p "$dir/qt6-base"
    (cd "$src" && find LICENSES src -type f \( -name qt_attribution.json -o -path 'LICENSES/*' -o \
      -iname '*licen[cs]e*' -o -iname 'copying*' \) -print0 | xargs -0 cp --parents -t "$dir/qt6-base")
    echo "$qt_version" >"$dir/version"
    touch "$dir/.complete"
    rm -rf "$work"
  fi
  echo "$dir"
}
