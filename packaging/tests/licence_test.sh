#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the checkout names its licence in its first lines.
# Data (banks, seeds, images), documents and formats that take no comments
# are left out. Skips (77) outside a git checkout.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
git rev-parse --is-inside-work-tree >/dev/null 2>&1 || exit 77
missing=0
while IFS= read -r -d '' file; do
  case "$file" in
    *.cpp | *.h | *.in | *.inc | *.cmake | CMakeLists.txt | */CMakeLists.txt | *.sh | *.py | \
      *.dfm | *.nsi | scripts/packages.txt | packaging/icone/mainicon.txt | .ci/run) ;;
    *) continue ;;
  esac
  case "$file" in
    packaging/debian/changelog.in | packaging/debian/copyright.in) continue ;;
  esac
  if ! head -n 3 "$file" | grep -q 'SPDX-License-Identifier: MIT'; then
    echo "no SPDX-License-Identifier line: $file"
    missing=1
  fi
done < <(git ls-files -z)
exit $missing
