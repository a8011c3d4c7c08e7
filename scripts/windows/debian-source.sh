# Sourced: unpacks Debian source packages, with their Debian patches applied, for the Windows
# builds. The deb-src entries are derived from the machine's apt sources and kept with a private
# package state below the given folder, so nothing of the machine's own apt state changes.
#
#   debian_source_init WORK        once: the private state in WORK/apt
#   debian_source_download PKG     the newest version of PKG that downloads, into
#                                  WORK/download; prints that version
#   debian_source PKG DEST         the same, unpacked into DEST

debian_source_init() {
    _debsrc_work=$1
    mkdir -p "$_debsrc_work/apt/lists/partial" "$_debsrc_work/apt/cache/archives/partial" \
        "$_debsrc_work/download"
    local f
    for f in /etc/apt/sources.list.d/*.sources; do
        [[ -f $f ]] && sed -E 's/^Types:.*/Types: deb-src/' "$f" && echo
    done >"$_debsrc_work/apt/src.sources"
    if [[ -f /etc/apt/sources.list ]]; then
        grep -E '^deb ' /etc/apt/sources.list | while read -r _ uri suite comps; do
            printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: %s\n\n' "$uri" "$suite" "$comps"
        done >>"$_debsrc_work/apt/src.sources"
    fi
    _debsrc_options=(-o Dir::Etc::sourcelist="$_debsrc_work/apt/src.sources"
        -o Dir::Etc::sourceparts=/nonexistent -o Dir::State::Lists="$_debsrc_work/apt/lists"
        -o Dir::Cache="$_debsrc_work/apt/cache")
    apt-get -q "${_debsrc_options[@]}" update >"$_debsrc_work/apt/update.log" 2>&1 ||
        { tail "$_debsrc_work/apt/update.log" >&2; return 1; }
}

debian_source_download() {
    local pkg=$1 v log=$_debsrc_work/download/fetch.log
    # A suite's index may name files that its mirror does not serve: the newest that downloads.
    for v in $(apt-cache "${_debsrc_options[@]}" showsrc "$pkg" 2>/dev/null |
        sed -n 's/^Version: //p' | sort -u -r -V); do
        if (cd "$_debsrc_work/download" && apt-get -q "${_debsrc_options[@]}" \
            -o APT::Sandbox::User=root source --download-only "$pkg=$v" >>"$log" 2>&1); then
            echo "$v"
            return 0
        fi
    done
    tail "$log" >&2
    echo "No source of $pkg downloads" >&2
    return 1
}

debian_source() {
    local pkg=$1 dest=$2 v log=$_debsrc_work/download/fetch.log
    v=$(debian_source_download "$pkg") || return 1
    rm -rf "$dest"
    dpkg-source --no-check -x "$_debsrc_work/download/${pkg}_${v#*:}.dsc" "$dest" >>"$log" 2>&1 ||
        { tail "$log" >&2; return 1; }
    echo "$v"
}
