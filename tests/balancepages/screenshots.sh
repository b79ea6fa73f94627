#!/usr/bin/env bash
# Screenshots of the customer pages of layouts 2 and 4, each in a real device window fed by devsim
# with its sample's scenario, saved to <checkout>-build/screenshots/balance/.
# Run after scripts/test has built both builds:
#   tests/balancepages/screenshots.sh [layout2 layout4]
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
source "$PROJECT_ROOT/tests/customer/sampleshots.sh"
sample_shots_begin balancepages balance_shots balance
samples=("$@")
[ ${#samples[@]} = 0 ] && samples=(layout2 layout4)
for sample in "${samples[@]}"; do
  run_sample "$sample" "$sample" zh password.bin
done
echo "screenshots in $out"
