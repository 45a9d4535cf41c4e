#!/usr/bin/env bash
# Fails when two of App's sources define the same file-local name (a name in
# an anonymous namespace, or a static function or variable at namespace scope,
# named namespaces included), when a source's file-local name is one that App's
# headers declare at global scope, and when a source opens a namespace with a
# using-directive at namespace scope (at file scope or inside a namespace,
# anonymous ones included; inside a function it reaches no other source).
#
# App is compiled in unity batches (several sources in one unit), where the
# anonymous namespaces of a batch's sources are one namespace and a
# using-directive reaches every source after it: two helpers of one name there
# either clash or, worse, overload each other silently, so a call with one
# argument wrong binds to the other file's helper. Each source gives its
# helpers names of its own and names what it uses from a namespace.
#
#   scripts/check-file-local-names.sh [SOURCE_ROOT]
#
# SOURCE_ROOT is App's folder (default: app/ beside this script). Reads the
# sources with Universal Ctags; prints each clash with the files that share it.
set -euo pipefail
# A step that fails unexpectedly says which one, rather than ending in silence.
trap 'echo "check-file-local-names: line $LINENO failed (status $?): $BASH_COMMAND" >&2' ERR
root=${1:-$(cd "$(dirname "$0")/.." && pwd)/app}

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "check-file-local-names: Universal Ctags is needed (Debian package universal-ctags)" >&2
  exit 2
fi

# The sources that the unity build batches: everything under app/ but the
# libraries loaded on demand and the platform services' own libraries, which
# are built on their own.
mapfile -t sources < <(cd "$root" && find . -name '*.cpp' -not -path './ondemand/*' \
  -not -path './platform/linux/*' -not -path './platform/api/*' | sed 's|^\./||' | sort)
if [ ${#sources[@]} -eq 0 ]; then
  echo "check-file-local-names: no sources under $root" >&2
  exit 2
fi

# The sources' tags: name, scope, kind, file, line, extras and the kind of the
# scope. Using-directives are tagged too (kind "using").
tags=$(cd "$root" && ctags -x --languages=C++ --kinds-C++=+U --fields=+Z+E+n --extras=+F+r \
    --_xformat='%{name}	%{scope}	%{kind}	%{input}	%{line}	%{extras}	%{scopeKind}' "${sources[@]}" 2>/dev/null)

# One line per file-local definition: the name (qualified by the named
# namespaces around it) and the file. A static name in a named namespace is
# as local to its source as one in an anonymous namespace.
locals=$(printf '%s\n' "$tags" |
  awk -F'\t' '
    $3 == "namespace" || $3 == "using" { next }
    $2 ~ /(^|::)__anon[0-9a-f]+$/ {
      scope = $2; sub(/(::)?__anon[0-9a-f]+$/, "", scope)
      print (scope == "" ? "" : scope "::") $1 "\t" $4; next
    }
    $6 ~ /fileScope/ && ($2 == "" || $7 == "namespace") { print ($2 == "" ? "" : $2 "::") $1 "\t" $4 }
  ' | sort -u)

clashes=$(printf '%s\n' "$locals" | awk -F'\t' '
  NF == 2 { count[$1]++; files[$1] = files[$1] "  " $2 }
  END { for (name in count) if (count[name] > 1) print name ":" files[name] }' | sort)

# Names that App's headers declare at global scope (classes, functions,
# variables), which every source of a batch may see. A tree without headers
# has none.
mapfile -t headers < <(cd "$root" && find . -name '*.h' -not -path './ondemand/*' \
  -not -path './platform/linux/*' | sed 's|^\./||' | sort)
shadowing=
if [ ${#headers[@]} -gt 0 ]; then
  shadowing=$(cd "$root" && ctags -x --languages=C++ --kinds-c++=+p --fields=+Z+E --extras=+F \
      --_xformat='%{name}	%{scope}	%{kind}' "${headers[@]}" 2>/dev/null |
    awk -F'\t' '$2 == "" && $3 != "namespace" && $3 != "macro" { print $1 }' | sort -u |
    awk -F'\t' 'NR == FNR { global[$1] = 1; next } ($1 in global) { print $1 ": " $2 }' - <(printf '%s\n' "$locals"))
fi

# Using-directives outside functions and classes, however indented.
directives=$(printf '%s\n' "$tags" |
  awk -F'\t' '$3 == "using" && ($7 == "" || $7 == "namespace") { print $4 ":" $5 ": using namespace " $1 }' | sort -t: -k1,1 -k2,2n)

status=0
if [ -n "$clashes" ]; then
  echo "File-local names defined in more than one of App's sources (give each its own name):"
  printf '%s\n' "$clashes"
  status=1
fi
if [ -n "$shadowing" ]; then
  echo "File-local names that App's headers also declare (use the header's, or give the helper its own name):"
  printf '%s\n' "$shadowing"
  status=1
fi
if [ -n "$directives" ]; then
  echo "Using-directives outside functions (they reach the sources batched after it; qualify the names):"
  printf '%s\n' "$directives"
  status=1
fi
[ $status -eq 0 ] || exit 1
echo "check-file-local-names: ${#sources[@]} sources, no file-local name defined twice or declared by a header, no using-directive outside functions"
