#!/usr/bin/env bash
# Covers scripts/check-spelling: which words it refuses, where, and that the
# fixed texts header is its one ignore list.
# Usage: check_spelling.sh CHECK WORK_DIR
set -euo pipefail
check=$1 work=$2
fail=0

# case NAME EXPECTED_EXIT FILE CONTENT [FILE CONTENT]...: a tree holding the
# fixed texts header and the given files, checked.
case_() {
  local name=$1 want=$2; shift 2
  local root="$work/$name"
  rm -rf "$root"; mkdir -p "$root/src/core"
  printf 'inline constexpr const char* kObject = "Page_Endagame";\n' >"$root/src/core/fixed_texts.h"
  while (($#)); do
    mkdir -p "$(dirname "$root/$1")"
    if [[ $2 == DELETE ]]; then rm -f "$root/$1"; else printf '%s\n' "$2" >"$root/$1"; fi
    shift 2
  done
  local got=0 out
  out=$(python3 "$check" "$root") || got=$?
  if [[ $got != "$want" ]]; then
    echo "FAIL $name: exit $got, wanted $want"; echo "$out"; fail=1
  fi
}

case_ clean 0 src/ui/a.cpp 'void SimpleElement::Init() { Make(fixed::kObject); }'
case_ identifier 1 src/ui/a.cpp 'class SympleElement {};'
case_ camel_part 1 src/flow/b.h 'bool catalogIsLoade = false;'
case_ snake_part 1 src/flow/b.h 'int dot_Objet = 0;'
case_ literal_outside 1 src/app/c.cpp 'Make("Page_Endagame");'
case_ comment 1 src/app/c.cpp '// the end page is Page_Endagame'
case_ retired_name 1 src/app/c.cpp 'class Manager_Flow_2 {};'
case_ literal_in_fixed 0 src/core/fixed_texts.h 'inline constexpr const char* kKey = "P_POPUP_NOVIDEO_DESCRITPION";'
case_ comment_in_fixed 1 src/core/fixed_texts.h '// the Symple element
inline constexpr const char* kKey = "P_POPUP_NOVIDEO_DESCRITPION";'
case_ name_in_fixed 1 src/core/fixed_texts.h 'inline constexpr const char* kExpirience = "x";'
case_ no_fixed_texts 1 src/core/fixed_texts.h DELETE
case_ two_fixed_texts 1 src/base/fixed_texts.h ''
case_ fixed_texts_moved 0 src/core/fixed_texts.h DELETE src/base/fixed_texts.h 'inline constexpr const char* k = "Page_Endagame";'
case_ correct_words_pass 0 src/ui/d.cpp 'int hospital, links, popup, second, registered, clicks, element;'

# The report names the file and line of the hit.
out=$(python3 "$check" "$work/identifier" || true)
if ! grep -qx 'src/ui/a.cpp:1: SympleElement' <<<"$out"; then
  echo "FAIL report: $out"; fail=1
fi
exit $fail
