#!/usr/bin/env bash
# Installs with apt-get whatever the build, the tests and the program need and
# is not installed yet. Safe to run again: nothing is done when all is there.
# With --office it also installs the office programs that open the reports and
# documents (LibreOffice Calc and Writer) and the PDF tools to look at them.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libquazip1-qt6-dev
  libsodium-dev libgtest-dev libgmock-dev libbenchmark-dev
  firebird3.0-server-core firebird3.0-utils libfbclient2 firebird-dev
  # The server program that the server tests start on their own port with
  # their own settings; a system service the package may start is left alone.
  firebird3.0-server
  xvfb xauth imagemagick fonts-dejavu-core
  libxlsxwriter-dev
  python3-openpyxl python3-docx
)
if [[ "${1:-}" == "--office" ]]; then
  PACKAGES+=(libreoffice-calc libreoffice-writer xdg-utils poppler-utils)
fi

missing=()
for pkg in "${PACKAGES[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  if [[ "$status" != "install ok installed" ]]; then
    missing+=("$pkg")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all packages are installed."
  exit 0
fi

if [[ $(id -u) -eq 0 ]]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo)
else
  echo "install-deps: missing packages (${missing[*]}) and neither root nor sudo is available." >&2
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
