#!/usr/bin/env bash
# The map step of a campaign on a Slurm cluster: one seeded run per array task.
#   OUT=/shared/campaigns/first LEVELS=10 SKILL=default sbatch --array=1-200 scripts/campaign.sbatch
# then, once every task has ended:
#   scripts/campaign --reduce-only --out /shared/campaigns/first
#SBATCH --job-name=fieldline-campaign
#SBATCH --cpus-per-task=1
#SBATCH --mem=512M
#SBATCH --time=00:30:00
set -euo pipefail
here="${SLURM_SUBMIT_DIR:-$(pwd)}/scripts"
: "${OUT:?set OUT to the campaign folder (shared between the nodes)}"
"$here/campaign-run" "${FIELDLINE_BIN:-${SLURM_SUBMIT_DIR:-$(pwd)}/build/release/app/fieldline}" "$OUT" \
  "${SLURM_ARRAY_TASK_ID:?run with sbatch --array}" "${SKILL:-default}" "${LEVELS:-10}"
