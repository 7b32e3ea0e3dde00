# shellcheck shell=bash
#
# wine-session.sh: an X display and a fresh Wine prefix for running
# pathkite.exe and its tests under Wine.
#
# Usage, from a bash script or shell:
#
#     source scripts/wine-session.sh || exit 1
#     wine build/windows/e2e_tests.exe
#
# What it sets up:
#   - DISPLAY: a new Xvfb :N (1280x1024x24, no TCP) on the first free N from 90
#     on (no /tmp/.X11-unix/XN and no /tmp/.XN-lock).  With
#     PATHKITE_USE_CURRENT_DISPLAY=1 and a DISPLAY that answers, that display
#     is used instead and no Xvfb is started.
#   - WINEPREFIX: $PATHKITE_WINEPREFIX if set (kept afterwards), else a new
#     directory from mktemp (removed afterwards); initialised with
#     "wineboot -i" as a 32-bit prefix, or a 64-bit one (where the 32-bit
#     program runs under WOW64) with PATHKITE_WINEARCH=win64.  A directory
#     that already holds a prefix of that kind is brought up to date and
#     used; one of the other kind is refused.
#   - With PATHKITE_WINE_VERSION (win10, say), "winecfg -v" of it: a fresh
#     prefix reports Windows 7.
#   - WINEARCH=win32 (or $PATHKITE_WINEARCH), WINEDEBUG=-all, WINEDLLOVERRIDES="mscoree,mshtml=;
#     winemenubuilder.exe=d" (so that Wine offers to install neither Mono nor
#     Gecko, and puts no shortcut an install makes into the Linux desktop's
#     menus).
#   - In the prefix, HKCU\Software\Wine\X11 Driver "Managed" = "N" on our own
#     Xvfb: there is no window manager there, and with managed windows Wine
#     stalls 2 s whenever a visible top-level window is hidden or destroyed.
#     On the current display the value is removed (Wine's default, managed).
#     PATHKITE_WINE_MANAGED=Y or N chooses otherwise.
#   - In the prefix, HKCU\Software\Wine\Fonts\Replacements "Microsoft Sans
#     Serif" and "MS Sans Serif" = "DejaVu Sans Condensed" (Debian's
#     fonts-dejavu-extra), which has MS Sans Serif's height and average width
#     at 8 pt. Wine has neither face that scales, and without this falls back
#     to DejaVu Sans, which is wider and cuts captions laid out for them short.
#     PATHKITE_WINE_FONT_REPLACEMENT=0 leaves them out (and removes them from
#     a kept prefix): Wine then draws the program's captions in its own
#     fallback face, as a system without a face of those metrics would.
#
# Ending it: wine_session_end runs "wineserver -k" for the prefix (ending
# only that prefix's processes), stops the Xvfb started here by its process
# id, and removes the prefix if it was made here.  It may be called more than
# once.  Sourcing this file installs it in the EXIT trap, before whatever
# EXIT trap the caller had already set (that one still runs after it).  A
# caller that sets its own EXIT trap after sourcing this file replaces ours
# and must then call wine_session_end itself.
#
# On failure the file returns non-zero, having undone what it had set up.
# It does not change the caller's shell options (set -e and the like).

_wine_session_log() {
    echo "wine-session: $*" >&2
}

# True when the X display $1 answers.
_wine_session_display_answers() {
    xdpyinfo -display "$1" >/dev/null 2>&1
}

# Starts Xvfb on the first free display number and sets
# _wine_session_xvfb_pid and DISPLAY.
_wine_session_start_xvfb() {
    local n pid tries
    for ((n = 90; n < 190; n++)); do
        [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] && continue
        # Started from a subshell so that the caller's shell does not count
        # Xvfb among its children: a plain "wait" there must not wait for it.
        pid=$( (Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp \
                    </dev/null >/dev/null 2>&1 & echo $!) )
        # Up to 10 s for the server to answer; if it ended instead, another
        # server took the number first, so try the next one.  The lock file
        # holding our pid tells that the server answering is ours.
        for ((tries = 0; tries < 100; tries++)); do
            if [[ $(tr -d ' ' 2>/dev/null <"/tmp/.X$n-lock") == "$pid" ]] &&
               _wine_session_display_answers ":$n"; then
                _wine_session_xvfb_pid=$pid
                export DISPLAY=":$n"
                _wine_session_log "started Xvfb on :$n (pid $pid)"
                return 0
            fi
            _wine_session_running "$pid" || break
            sleep 0.1
        done
        kill "$pid" 2>/dev/null || true
    done
    _wine_session_log "could not start Xvfb on a free display"
    return 1
}

# Makes or updates the prefix in $WINEPREFIX, sets whether Wine's windows
# are managed by the window manager ($1: Y or N), and waits until every
# process that wineboot started there has ended.
_wine_session_boot_prefix() {
    if [[ -f $WINEPREFIX/system.reg ]] &&
       ! grep -q "^#arch=$WINEARCH" "$WINEPREFIX/system.reg"; then
        _wine_session_log "$WINEPREFIX holds a prefix that is not $WINEARCH"
        return 1
    fi
    if ! wineboot -i >/dev/null 2>&1; then
        _wine_session_log "wineboot -i failed in $WINEPREFIX"
        return 1
    fi
    # With no window manager (our Xvfb), Wine's X11 driver waits 2 s for one
    # each time a visible top-level window is hidden or destroyed, unless
    # its windows are unmanaged.
    local key='HKCU\Software\Wine\X11 Driver'
    if [[ $1 == N ]]; then
        wine reg add "$key" /v Managed /d N /f >/dev/null 2>&1
    else
        wine reg delete "$key" /v Managed /f >/dev/null 2>&1
    fi
    # Captions laid out for MS Sans Serif (and its TrueType twin, Microsoft
    # Sans Serif, which the program asks for) in a face with its widths.
    local face
    for face in 'Microsoft Sans Serif' 'MS Sans Serif'; do
        if [[ ${PATHKITE_WINE_FONT_REPLACEMENT:-1} == 0 ]]; then
            wine reg delete 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" \
                /f >/dev/null 2>&1
        else
            wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "$face" \
                /d 'DejaVu Sans Condensed' /f >/dev/null 2>&1
        fi
    done
    if [[ -n ${PATHKITE_WINE_VERSION:-} ]] &&
       ! winecfg -v "$PATHKITE_WINE_VERSION" >/dev/null 2>&1; then
        _wine_session_log "winecfg -v $PATHKITE_WINE_VERSION failed in $WINEPREFIX"
        return 1
    fi
    wineserver -w
    if ! grep -q "^#arch=$WINEARCH" "$WINEPREFIX/system.reg" 2>/dev/null; then
        _wine_session_log "wineboot left no $WINEARCH prefix in $WINEPREFIX"
        return 1
    fi
}

# True while process $1 runs (an ended one that its parent has not yet
# collected does not count).
_wine_session_running() {
    local state
    state=$(sed -n 's/^[^)]*) \(.\).*/\1/p' "/proc/$1/stat" 2>/dev/null)
    [[ -n $state && $state != Z ]]
}

# Safe under "set -e": nothing in it fails the caller.
wine_session_end() {
    if [[ -n ${_wine_session_prefix:-} ]]; then
        # Wine's server keeps its socket in /tmp/wine-*/server-<dev>-<inode>
        # of the prefix, and leaves the directory behind when it ends.
        local server_dir inode dir
        inode=$(stat -c %i -- "$_wine_session_prefix" 2>/dev/null) || inode=
        [[ -n $inode ]] &&
            server_dir=$(stat -c 'server-%D' -- "$_wine_session_prefix")-$(printf %x "$inode")
        WINEPREFIX=$_wine_session_prefix wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$_wine_session_prefix wineserver -w >/dev/null 2>&1 || true
        if [[ -n ${server_dir:-} ]]; then
            for dir in /tmp/wine-*/"$server_dir"; do
                [[ -d $dir ]] || continue
                rm -rf -- "$dir" || true
                rmdir -- "${dir%/*}" 2>/dev/null || true
            done
        fi
        if [[ -n ${_wine_session_prefix_made:-} ]]; then
            rm -rf -- "$_wine_session_prefix" || true
        fi
        _wine_session_prefix=
        _wine_session_prefix_made=
    fi
    if [[ -n ${_wine_session_xvfb_pid:-} ]]; then
        local pid=$_wine_session_xvfb_pid tries
        # Only if that pid still is an Xvfb: it may have ended on its own and
        # the number been given to another process since.
        if [[ $(cat "/proc/$pid/comm" 2>/dev/null) == Xvfb ]]; then
            kill "$pid" 2>/dev/null || true
            for ((tries = 0; tries < 50; tries++)); do
                _wine_session_running "$pid" || break
                sleep 0.1
            done
            if _wine_session_running "$pid"; then
                kill -9 "$pid" 2>/dev/null || true
            fi
        fi
        _wine_session_xvfb_pid=
    fi
    return 0
}

_wine_session_start() {
    _wine_session_xvfb_pid=
    _wine_session_prefix=
    _wine_session_prefix_made=

    local managed=N
    if [[ ${PATHKITE_USE_CURRENT_DISPLAY:-} == 1 && -n ${DISPLAY:-} ]] &&
       _wine_session_display_answers "$DISPLAY"; then
        _wine_session_log "using the current display $DISPLAY"
        managed=Y
    else
        if [[ ${PATHKITE_USE_CURRENT_DISPLAY:-} == 1 ]]; then
            _wine_session_log "DISPLAY '${DISPLAY:-}' does not answer; starting Xvfb"
        fi
        _wine_session_start_xvfb || return 1
    fi

    if [[ -n ${PATHKITE_WINEPREFIX:-} ]]; then
        mkdir -p -- "$PATHKITE_WINEPREFIX" || { wine_session_end; return 1; }
        _wine_session_prefix=$(cd -- "$PATHKITE_WINEPREFIX" && pwd)
    else
        _wine_session_prefix=$(mktemp -d "${TMPDIR:-/tmp}/pathkite-wine.XXXXXX") ||
            { wine_session_end; return 1; }
        _wine_session_prefix_made=1
    fi
    export WINEPREFIX=$_wine_session_prefix
    case ${PATHKITE_WINEARCH:-win32} in
        win32|win64) export WINEARCH=${PATHKITE_WINEARCH:-win32} ;;
        *) _wine_session_log "PATHKITE_WINEARCH must be win32 or win64"
           wine_session_end; return 1 ;;
    esac
    export WINEDEBUG=-all
    # No Mono or Gecko offers, and no entries in the Linux desktop's menus for
    # the shortcuts an install makes.
    export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

    [[ ${PATHKITE_WINE_MANAGED:-} == [YN] ]] && managed=$PATHKITE_WINE_MANAGED
    _wine_session_boot_prefix "$managed" || { wine_session_end; return 1; }
    _wine_session_log "prefix $WINEPREFIX is ready"
    _wine_session_install_trap "$(trap -p EXIT)"
}

# Installs wine_session_end in the EXIT trap, before the caller's EXIT trap
# as "trap -p EXIT" printed it in $1 (quoted, so that "set --" gives the
# command back as one word).
_wine_session_install_trap() {
    if [[ -z $1 ]]; then
        trap wine_session_end EXIT
        return
    fi
    eval "set -- $1"
    # shellcheck disable=SC2064  # the caller's command is fixed here on purpose
    trap "wine_session_end; $3" EXIT
}

_wine_session_start
