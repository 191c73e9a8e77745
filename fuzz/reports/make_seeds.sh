#!/usr/bin/env bash
# Writes the seed inputs of expression_fuzzer and condition_fuzzer (a few
# texts of each kind the parsers meet) and the RTF texts of rtf_fuzzer that
# declare large sizes in a few bytes. The fuzzers grow their own corpus
# from these while they run; nothing they generate is kept here.
# Run from this folder: bash make_seeds.sh
set -euo pipefail
expr=corpus/expression_fuzzer
cond=corpus/condition_fuzzer
rtf=corpus/rtf_fuzzer
mkdir -p "$expr" "$cond" "$rtf"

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

# Pictures, columns and spacing declared far beyond what the text holds: a
# picture of 10000 x 10000 pixels once cost 400 MB to read.
printf '%s' '{\rtf1 a{\pict\picw10000\pich10000 00}}' > "$rtf/declared_picture"
{
    printf '%s' '{\rtf1 a'
    for i in $(seq 11); do printf '%s' '{\pict\picw10000\pich10000 0}'; done
    printf '%s' '{\pict\picw10000\pich10000 00}}'
} > "$rtf/twelve_declared_pictures"
printf '%s' '{\rtf1\trowd\cellx1\cellx2\cellx3\cellx4\cellx5\cellx6\cellx7\cellx8 \intbl a\cell\row\intbl b\cell\row}' \
    > "$rtf/declared_columns"
printf '%s' '{\rtf1\sa2000000000\li-2000000000\picscalex999 a\par b\par}' > "$rtf/declared_spacing"
