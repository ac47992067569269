#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the lumidot-cli manual page (roff) from the program's own --help texts, so the page
# always lists the options the built program has.
# Usage: cli_man_page.sh <lumidot-cli> <version> <output.1>
set -eu
cli=$1
version=$2
out=$3

# Backslashes and leading dashes of options become roff escapes; a line starting with a
# control character is protected.
escape() {
  sed -e 's/\\/\\e/g' \
    -e 's/\(^\|[[ (,|]\)--/\1\\-\\-/g' \
    -e 's/\(^\|[[ (,|]\)-/\1\\-/g' \
    -e "s/^\\([.']\\)/\\\\\\&\\1/"
}

# Help text to roff: the usage line becomes the heading given as $1 (SH for the synopsis,
# SS for a command), two-space indented "OPTION  text" lines become tagged paragraphs, deeper
# indented lines continue them, blank lines start a paragraph. The exit status paragraph is
# left out; it gets a section of its own.
to_roff() {
  escape | awk -v heading="$1" '
    NR == 1 && /^Usage: / {
      sub(/^Usage: /, "")
      if (heading == "SH") print ".SH SYNOPSIS\n\\fB" $1 "\\fR" substr($0, length($1) + 1) "\n.SH DESCRIPTION"
      else print ".SS \"" $0 "\""
      next
    }
    /^Exit status:/ { skip = 1; next }
    /^$/ { skip = 0; pending = 1; next }
    skip { next }
    {
      # A tagged paragraph starts a paragraph of its own.
      if (pending && $0 !~ /^  [^ ]/) print ".PP"
      pending = 0
      if ($0 ~ /^  [^ ]/) {
        line = substr($0, 3)
        gap = match(line, /   */)
        if (gap > 0) {
          tag = substr(line, 1, gap - 1)
          text = substr(line, gap + RLENGTH)
        } else {
          tag = line
          text = ""
        }
        split(tag, word, " ")
        rest = substr(tag, length(word[1]) + 1)
        print ".TP\n\\fB" word[1] "\\fR" rest
        if (text != "") print text
      } else if ($0 ~ /^   /) {
        sub(/^ +/, "")
        print
      } else {
        print
      }
    }'
}

# The exit status paragraph of a help text, without its label.
exit_status() {
  escape | awk '
    /^Exit status:/ { on = 1; sub(/^Exit status: */, "") }
    /^$/ { on = 0 }
    on { print }'
}

top=$("$cli" --help)
commands=$(printf '%s\n' "$top" |
  awk '/^Commands:/ { on = 1; next } /^$/ { on = 0 } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "cli_man_page.sh: no commands in $cli --help" >&2; exit 1; }

{
  printf '.TH LUMIDOT\\-CLI 1 "" "Lumidot %s" "User Commands"\n' "$version"
  printf '.SH NAME\nlumidot\\-cli \\- the Lumidot editor'"'"'s conversions without a window\n'
  printf '%s\n' "$top" | to_roff SH
  printf '.SH COMMANDS\n'
  status=
  for command in $commands; do
    text=$("$cli" "$command" --help)
    printf '%s\n' "$text" | to_roff SS
    [ -n "$status" ] || status=$(printf '%s\n' "$text" | exit_status)
  done
  if [ -n "$status" ]; then
    printf '.SH "EXIT STATUS"\n%s\n' "$status"
  fi
  printf '.SH "SEE ALSO"\n.BR lumidot (1)\n'
} >"$out.tmp"
mv "$out.tmp" "$out"
