#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed tool with a fresh home:
# it must find its libraries and its default profile where cmake --install put them, search
# no folder but the installed library folder, and know nothing of the build tree.
set -euo pipefail
build=$(cd "$1" && pwd)
libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$build/CMakeCache.txt")
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix/usr" >/dev/null
tool=$prefix/usr/bin/qdprop
fail() { echo "$*"; exit 1; }

# The run path, exactly: the tool's names the two library folders, a public library's its
# private folder, a private library's its own folder and the public one above it.
runpath() { readelf -d "$1" | sed -n 's/.*(\(RUNPATH\|RPATH\)).*\[\(.*\)\]$/\1 \2/p'; }
[ "$(runpath "$tool")" = "RUNPATH \$ORIGIN/../$libdir:\$ORIGIN/../$libdir/qdprop" ] ||
  fail "tool run path: $(runpath "$tool")"
for lib in "$prefix/usr/$libdir"/*.so.*.*; do
  [ "$(runpath "$lib")" = "RUNPATH \$ORIGIN/qdprop" ] || fail "$lib run path: $(runpath "$lib")"
done
for lib in "$prefix/usr/$libdir"/qdprop/*.so; do
  [ "$(runpath "$lib")" = "RUNPATH \$ORIGIN:\$ORIGIN/.." ] || fail "$lib run path: $(runpath "$lib")"
done
# Public libraries are versioned and the only ones in the library folder.
public=$(cd "$prefix/usr/$libdir" && find . -maxdepth 1 -name '*.so.*.*' | sort | tr '\n' ' ')
v=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
[ "$public" = "./libqdafx.so.$v ./libqdprop.so.$v ./libqdview.so.$v ./libqdwin32.so.$v " ] ||
  fail "public libraries: $public"
# No installed program or library holds a path of the build or source tree (debug information
# aside, so read a stripped copy). The compiler may store a string in 16-byte pieces, so look
# for the paths' first 16 characters too. Names of source files are the text of diagnostics
# (assertions and sanitizers name the file they stand in), never a path the binary opens.
source=$(cd "$(dirname "$0")/../.." && pwd)
trees=(-e "$build" -e "$source/" -e "${build:0:16}" -e "${source:0:16}")
while IFS= read -r -d '' file; do
  strip -o "$prefix/stripped" "$file"
  if named=$(strings -a -n 8 "$prefix/stripped" | grep -F "${trees[@]}" |
    grep -vE '\.(h|cpp)$'); then
    fail "$file names the build or source tree: $(head -3 <<<"$named")"
  fi
done < <(find "$prefix/usr" -type f \( -name '*.so*' -o -path '*/bin/*' \) -print0)
rm -f "$prefix/stripped"

out=$(cd "$prefix" && HOME="$prefix/home" QDPROP_PROFILE= LD_DEBUG=files LD_DEBUG_OUTPUT="$prefix/ld" \
  "$tool" file 'C:\Docs\sample.jpg' --script - <<'SCRIPT'
page 2
expect 1052 DSC00001.WAV
click 1
SCRIPT
)
grep -q '^result 1$' <<<"$out" || fail "installed tool did not run: $out"
[ -f "$prefix/home/.config/qdprop/profile/host.ini" ] || fail "no per-user profile made"
loaded=$(cat "$prefix"/ld.* | sed -n 's/.*file=\([^ ]*libqdprop\.so\.0\) .*/\1/p' | sort -u)
[ "$loaded" = "$prefix/usr/$libdir/libqdprop.so.0" ] || fail "libqdprop.so.0 loaded from: $loaded"
# The picture decoders come from the installed private folder, for the first preview. Missing or
# broken, the preview frame says why, in its text and drawn, and the sheet works on.
decoders=$prefix/usr/$libdir/qdprop/libimgdecode.so
preview() {
  rm -f "$prefix"/ld.*
  (cd "$prefix" && HOME="$prefix/home" QDPROP_PROFILE= LD_DEBUG=files LD_DEBUG_OUTPUT="$prefix/ld" \
    "$tool" file 'C:\Docs\sample.jpg' --script - 2>&1 <<'SCRIPT'
page 1
dump
click 2
SCRIPT
  )
}
out=$(preview) || fail "the preview run: $out"
grep -q '^  bitmap @' <<<"$out" || fail "no preview drawn: $out"
grep -qF "file=$decoders " "$prefix"/ld.* || fail "the decoders not loaded from $decoders"
mv "$decoders" "$prefix/decoders.so"
out=$(preview) || fail "without the decoders: $out"
grep -qF "1048 Button \"No preview: the picture decoders cannot be loaded: libimgdecode.so is not in" <<<"$out" &&
  grep -q '^  text .*No preview:' <<<"$out" || fail "without the decoders: $out"
echo 'not a library' >"$decoders"
out=$(preview) || fail "with broken decoders: $out"
grep -qF 'No preview: the picture decoders cannot be loaded: '"$decoders"': ' <<<"$out" ||
  fail "with broken decoders: $out"
# The server catalogue's module likewise: without it a profile naming a server is told why.
profile=$prefix/home/.config/qdprop/profile
sed -i 's|^;*Catalogue *=.*|Catalogue = postgresql:///qdprop?host=/nonexistent|' "$profile/host.ini"
rm "$prefix/usr/$libdir/qdprop/libhostkitpg.so"
out=$(cd "$prefix" && HOME="$prefix/home" QDPROP_PROFILE= "$tool" catalogue list 2>&1) &&
  fail "a server catalogue without its module: $out"
grep -qF 'the server catalogue cannot be loaded: libhostkitpg.so is not in' <<<"$out" ||
  fail "a server catalogue without its module: $out"
echo "installed tool runs from $prefix/usr"
