#!/usr/bin/env bash
# Writes the seed inputs of convert_rlo_fuzzer: small older contact files
# (Windows-1252; fields closed by 0xE2, sub-fields by 0xDF, event parts by
# 0xEA; lines end in CR LF). Run from this folder: bash make_seeds.sh
set -euo pipefail
out=corpus/convert_rlo_fuzzer
mkdir -p "$out"
F=$'\xE2' S=$'\xDF' E=$'\xEA' CRLF=$'\r\n'

# kind, then each argument closed by 0xE2, then CR LF.
line() { local kind=$1; shift; local s=$kind$F; for f in "$@"; do s+=$f$F; done; printf '%s%s' "$s" "$CRLF"; }
# each argument opened and closed by the separator $1.
list() { local sep=$1; shift; local s=$sep; for f in "$@"; do s+=$f$sep; done; printf '%s' "$s"; }

home=$(list "$S" 2 'Calle 1' 555 '' '' '' 0 'a@b.org')
work=$(list "$S" -1 '' '' '' '' '' 2 '')
events=$(list "$S" "$(list "$E" Boda 2 1 0 36892 1)" "$(list "$E" Viaje -1 1 1 32874.5 0)")
{
  line G 10 Amigos
  line P 3 $'Espa\xf1a'
  line P 9 Chile
  line L 2 Madrid 3 0 1 40,4167 3.7 Capital
  line I 7 Ana $'N\xfa\xf1ez' 2 1 1 30000.5 0 1 "$home" "$work" "$(list "$S" 10 5)" "$events" Nota
  line E 8 Otro
  line N 9 Empresa 5 1 2.5 "$home" "$(list "$S" 1 2)" '$7$' "$events" 'no se lee'
} > "$out/contacts.rlo"
# A bad number, an unknown kind, a name holding 0xE2, a lone CR and no final line end.
printf 'P%sx%sMal%s\r\nX%s1%s\rP%s4%sC\xe2mara%s\nP%s5%sFin' "$F" "$F" "$F" "$F" "$F" "$F" "$F" "$F" "$F" "$F" \
  > "$out/bad_lines.rlo"
# A UTF-8 file with a byte-order mark.
printf '\xef\xbb\xbfP\xe2\x80\x931\xe2\x80\x93Espa\xc3\xb1a\xe2\x80\x93\r\n' > "$out/utf8_bom.rlo"
