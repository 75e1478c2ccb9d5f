#!/usr/bin/env bash
# Lists the includes that run between the folders of src/ (how many include lines of one folder
# name a header of another) and fails on any that runs up the layers below. A folder builds only on
# itself and on the folders before it: the platform's stand-ins, the common procedures, the
# window templates, then the subsystems in the order they build on one another (a later one may
# use an earlier one's windows and rules, never the reverse), then the shell that opens them
# all. What two subsystems share lives below both.
set -euo pipefail
cd "$(dirname "$0")/../src"
layers=(platform common templates masterdata invoices listings quotations accounts conversion maintenance app tools)
declare -A rank
for i in "${!layers[@]}"; do rank[${layers[$i]}]=$i; done
rank[main.cpp]=${#layers[@]}

status=0
while read -r count from to; do
  if [ -z "${rank[$from]:-}" ] || [ -z "${rank[$to]:-}" ]; then
    echo "$from -> $to ($count includes): a folder the layers do not name"
    status=1
  elif [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
    echo "$from -> $to ($count includes): runs up or sideways"
    status=1
  else
    echo "$from -> $to ($count includes)"
  fi
done < <(grep -rHo --include='*.cpp' --include='*.h' '^#include "[^"/]*/' . |
           sed -E 's#^\./([^/:]+)[^:]*:\#include "([^/]*)/#\1 \2#' |
           awk '$1 != $2' | sort | uniq -c | awk '{print $1, $2, $3}')
[ $status -eq 0 ] && echo "No include runs up or sideways between the folders of src/."
exit $status
