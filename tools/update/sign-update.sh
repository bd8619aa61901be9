#!/usr/bin/env bash
# The maker's side of the self-updater: writes the signed manifest of an update package.
#
#   sign-update.sh <package> <version> <private-key.pem> [platform]
#       writes <package>.manifest (JSON: format, product, version, platform, package file name,
#       size, SHA-256) and <package>.manifest.sig (base64 of the Ed25519 signature over the
#       manifest's exact bytes). Upload both beside the package: the feed's download_url names
#       the package, the program fetches <download_url>.manifest (or the feed's manifest_url) and
#       that + ".sig". platform defaults to this machine's ("linux-x86_64").
#   sign-update.sh --public-key <private-key.pem>
#       prints the key's public half as the CMake option ZQ_UPDATE_PUBLIC_KEYS takes it.
#
# A key is made once with `openssl genpkey -algorithm ed25519 -out update-key.pem` and kept
# off the build machines; only its public half goes into a build.
set -euo pipefail

die() {
    echo "sign-update: $*" >&2
    exit 1
}

command -v openssl >/dev/null 2>&1 || die "openssl missing"

if [ "${1:-}" = "--public-key" ]; then
    [ $# -eq 2 ] || die "usage: sign-update.sh --public-key <private-key.pem>"
    # The DER form of an Ed25519 public key ends with the 32 raw bytes.
    openssl pkey -in "$2" -pubout -outform DER | tail -c 32 | base64 -w0
    echo
    exit 0
fi

[ $# -ge 3 ] && [ $# -le 4 ] || die "usage: sign-update.sh <package> <version> <private-key.pem> [platform]"
package=$1
version=$2
key=$3
if [ $# -eq 4 ]; then
    platform=$4
else
    case "$(uname -m)" in
        x86_64) arch=x86_64 ;;
        aarch64 | arm64) arch=arm64 ;;
        i?86) arch=i386 ;;
        *) arch=$(uname -m) ;;
    esac
    platform="$(uname -s | tr '[:upper:]' '[:lower:]')-$arch"
fi

[ -f "$package" ] || die "no such file: $package"
[[ "$version" =~ ^[0-9]+(\.[0-9]+)*$ ]] || die "version must be dotted numbers: $version"
[[ "$platform" =~ ^[a-z0-9_]+-[a-z0-9_]+$ ]] || die "platform must look like linux-x86_64: $platform"
name=$(basename -- "$package")
[[ "$name" =~ ^[A-Za-z0-9][A-Za-z0-9._+-]*$ ]] || die "package file name must be plain: $name"

size=$(stat -c %s -- "$package")
sha256=$(sha256sum -- "$package" | cut -d' ' -f1)
manifest="$package.manifest"
signature="$manifest.sig"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '{\n  "format": "zelqora-update-1",\n  "product": "Zelqora",\n  "version": "%s",\n  "platform": "%s",\n  "package": "%s",\n  "size": %s,\n  "sha256": "%s"\n}\n' \
    "$version" "$platform" "$name" "$size" "$sha256" >"$work/manifest"
openssl pkeyutl -sign -rawin -inkey "$key" -in "$work/manifest" -out "$work/signature"
# Checked before anything is written beside the package.
openssl pkey -in "$key" -pubout -out "$work/public.pem"
openssl pkeyutl -verify -rawin -pubin -inkey "$work/public.pem" -in "$work/manifest" \
    -sigfile "$work/signature" >/dev/null || die "the signature does not verify"
base64 -w0 "$work/signature" >"$work/signature.b64"
echo >>"$work/signature.b64"
mv -- "$work/manifest" "$manifest"
mv -- "$work/signature.b64" "$signature"
echo "sign-update: wrote $manifest and $signature (version $version, $platform, $size bytes)"
