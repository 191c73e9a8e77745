#!/usr/bin/env bash
# Writes the seed inputs of expression_fuzzer and condition_fuzzer: a few
# texts of each kind the parsers meet. The fuzzers grow their own corpus
# from these while they run; nothing they generate is kept here.
# Run from this folder: bash make_seeds.sh
set -euo pipefail
expr=corpus/expression_fuzzer
cond=corpus/condition_fuzzer
mkdir -p "$expr" "$cond"

# The first byte picks the settings: bit 0 C spellings, bit 1 "," decimal
# and ";" argument separator, bit 2 no folding, bit 3 UTF-8 text.
printf '\x00%s' '2 * (3 + 4) div 2 mod 3 - -1' > "$expr/word_arithmetic"
printf '\x01%s' 'v1 > 0 && !(v2 == 3) || v3 != 2' > "$expr/c_logic"
printf '\x02%s' 'max(1,5; 2) + v0' > "$expr/comma_separators"
printf '\x01%s' "pos('c','abc') + ('abc' == 'ABC')" > "$expr/strings"
printf '\x04%s' 'sqrt(16) + pi * v4 + 1e3 + $ff' > "$expr/no_folding"
printf '\x08%s' 'año + 1' > "$expr/utf8_unknown_name"

printf '%s' 'Sol = Ari' > "$cond/sign"
printf '%s' 'pSol = 2 y NodS = Ari' > "$cond/house_and_node"
printf '%s' 'C12 = Pis o C10 = Cap ' > "$cond/cusps_or"
printf '%s' 'Abs(Sol - Lun) > 2' > "$cond/function"
printf '%s' 'rSol3 = 4' > "$cond/ruled_house"
# A connective alone once crashed the translation.
printf '%s' 'o' > "$cond/connective_alone"
