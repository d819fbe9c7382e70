#!/usr/bin/env bash
# Writes a program's manual page from its own --help, so the page says what the program does:
#   make-manpage.sh PROGRAM VERSION "ONE-LINE DESCRIPTION" OUTPUT [INCLUDE]
# For a program with subcommands (lines under "Subcommands:" in its help), the help of every
# subcommand, and of theirs, becomes a section "COMMANDS". INCLUDE adds further help2man sections.
set -euo pipefail
program="$1" version="$2" description="$3" output="$4" extra="${5:-}"
name="$(basename "$program")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The program is run under its own name, so its usage lines name it as a user types it.
mkdir "$work/bin"
ln -s "$(cd "$(dirname "$program")" && pwd)/$name" "$work/bin/$name"
export PATH="$work/bin:$PATH" QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 LANGUAGE=

subcommands_in() { # the subcommand names in a help text on standard input
  awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }'
}

roff_lines() { # help text as literal roff lines
  sed -e 's/\\/\\e/g' -e 's/^\([.'"'"']\)/\\\&\1/'
}

help_of() { # the help of the command "$@"; a parent that takes a number before its subcommands
  # (the timer's N) is given one, since its subcommands cannot be named without it
  "$@" --help 2>/dev/null && return
  local last="${*: -1}"
  "${@:1:$#-1}" 1 "$last" --help
}

describe() { # a section for the command "$@" and its own subcommands
  local text
  text="$(help_of "$@")"
  printf '.SS "%s"\n.nf\n%s\n.fi\n' "$*" "$(roff_lines <<< "$text")"
  local sub
  for sub in $(help_of "$@" | subcommands_in); do
    describe "$@" "$sub"
  done
}

include="$work/include.h2m"
: > "$include"
top="$("$name" --help 2>/dev/null | subcommands_in)"
if [ -n "$top" ]; then
  {
    echo "[COMMANDS]"
    for sub in $top; do
      describe "$name" "$sub"
    done
  } >> "$include"
fi
[ -n "$extra" ] && cat "$extra" >> "$include"

help2man --no-info --section=1 --version-string="$version" --name="$description" \
  --include="$include" --output="$output" "$name"
