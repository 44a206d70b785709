#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from what clang-format makes of
# it with .clang-format, and names the files. Run clang-format -i on them to
# mend.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
git ls-files -z '*.cpp' '*.hpp' '*.h' | xargs -0 clang-format --dry-run --Werror
