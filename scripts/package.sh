#!/usr/bin/env bash
# Builds the Debian package vantrel_<version>_<arch>.deb: installs the build
# packages, makes a release build of the program alone (no tests, no
# benchmarks) with Debian's hardening flags, packs it with CPack and holds the
# result to lintian. The package lands in the build folder, build-pkg/ unless
# another is given, and its path is printed last.
#
#   scripts/package.sh [build-folder]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(realpath -m "${1:-$root/build-pkg}")"
jobs="$(nproc)"
[ "$jobs" -gt 8 ] && jobs=8

"$root/scripts/install-deps.sh" --package

# Debian's compiler and linker flags (fortified functions, stack protector,
# read-only relocations bound now); no debugging information, as the package
# ships the program stripped.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
export DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(cd "$root" && dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags="$(dpkg-buildflags --get LDFLAGS)"

echo "== Release build in $build"
rm -f "$build"/*.deb
cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DVANTREL_TESTS=OFF -DVANTREL_BENCH=OFF -DVANTREL_CORE_ONLY=OFF \
  -DVANTREL_SANITIZE=OFF -DVANTREL_FUZZ=OFF -DVANTREL_WERROR=OFF \
  "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
cmake --build "$build" -j "$jobs"

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
if ! head -n 1 "$root/packaging/changelog" | grep -q "^vantrel ($version) "; then
  echo "packaging/changelog has no entry for version $version at its top" >&2
  exit 1
fi

echo "== Package"
(cd "$build" && cpack -G DEB -B "$build")
deb="$build/vantrel_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || { echo "CPack made no $deb" >&2; exit 1; }

echo "== Checks of the package"
failed=0
unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
exe="$unpacked/usr/bin/vantrel"
if file -b "$exe" | grep -q 'not stripped'; then
  echo "FAIL: /usr/bin/vantrel is not stripped"; failed=1
else
  echo "ok: /usr/bin/vantrel is stripped"
fi
if readelf -d "$exe" | grep -Eq '\((RPATH|RUNPATH)\)'; then
  echo "FAIL: /usr/bin/vantrel carries a search path: $(readelf -d "$exe" | grep -E 'RPATH|RUNPATH')"; failed=1
else
  echo "ok: /usr/bin/vantrel carries no RPATH or RUNPATH"
fi
depends="$(dpkg-deb -f "$deb" Depends)"
if [ -z "$depends" ]; then
  echo "FAIL: the package has no Depends"; failed=1
else
  echo "ok: Depends: $depends"
fi
for id in "$unpacked"/usr/share/applications/*.desktop; do
  if desktop-file-validate "$id"; then echo "ok: desktop-file-validate ${id#"$unpacked"}"
  else echo "FAIL: desktop-file-validate ${id#"$unpacked"}"; failed=1; fi
done
for meta in "$unpacked"/usr/share/metainfo/*.metainfo.xml; do
  if appstreamcli validate --no-net "$meta"; then echo "ok: appstreamcli validate --no-net ${meta#"$unpacked"}"
  else echo "FAIL: appstreamcli validate --no-net ${meta#"$unpacked"}"; failed=1; fi
done

echo "== lintian"
# Lintian exits non-zero on errors only; its warnings are printed for the
# record.
if lintian --display-info --pedantic --allow-root "$deb"; then
  echo "ok: lintian reports no error"
else
  echo "FAIL: lintian reports errors"; failed=1
fi

[ "$failed" -eq 0 ] || { echo "Package checks failed: $deb" >&2; exit 1; }
echo "== Package built: $deb"
echo "$deb"
