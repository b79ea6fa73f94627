#!/usr/bin/env bash
# Screenshots of the customer pages of layouts 1, 3, 5 and 6, each in a real device window fed by devsim
# with its sample's scenario, saved to <checkout>-build/screenshots/customer/ (layout 6 also in English).
# Run after scripts/test has built both builds:
#   tests/customer/screenshots.sh [layout1 layout3 ...]
set -euo pipefail
source "$(dirname "$0")/../../scripts/env.sh"
source "$PROJECT_ROOT/tests/customer/sampleshots.sh"
sample_shots_begin customer customer_shots customer
samples=("$@")
[ ${#samples[@]} = 0 ] && samples=(layout1 layout3 layout5 layout6)
for sample in "${samples[@]}"; do
  run_sample "$sample" "$sample" zh
  [ "$sample" = layout6 ] && run_sample "$sample" "$sample-en" en
done
echo "screenshots in $out"
