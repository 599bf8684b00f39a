#!/bin/sh
# Installs the build and test dependencies from Debian's packages.
# Skips apt entirely when every package is already installed.
# nlohmann-json3-dev is only the JSON benchmark's reference; lld only makes
# the links faster (the build uses the default linker without it).
set -e

PACKAGES="g++ cmake ninja-build pkg-config ccache libgtest-dev libgmock-dev libbenchmark-dev \
libsfml-dev libfreetype-dev libpng-dev libmpg123-dev libcurl4-openssl-dev libssl-dev libpugixml-dev zlib1g-dev libminizip-dev \
xvfb xauth libxtst-dev libgl1-mesa-dri fonts-dejavu-core ca-certificates libx11-dev libxrandr-dev clang libclang-rt-14-dev lld lame \
nlohmann-json3-dev"

missing=""
for p in $PACKAGES; do
    status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
    case "$status" in
        *"install ok installed"*) ;;
        *) missing="$missing $p" ;;
    esac
done

if [ -z "$missing" ]; then
    echo "install-deps: all packages present"
    exit 0
fi

echo "install-deps: installing$missing"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends $missing
