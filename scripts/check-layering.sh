#!/usr/bin/env bash
# Fails when app/global/, the foundation every other folder builds on,
# includes a header from a folder above it. The foundation may include its own
# headers, the JSON models (model/), the platform services' interfaces (the
# headers of platform/ that have no implementation beside them, and
# platform/api/), the build's generated settings and system headers; never
# networking/, repository/, bloc/, widgets/, pages/, main/ or a folder of
# services such as device/. An interface holds types only: a free function
# that one declares is defined by an implementation, which the foundation
# would then depend on through it (the program's entry hands implementations
# over instead). The same holds for a static member function that an
# interface (platform/api/ included) declares and a source outside
# platform/api/ defines.
#
#   scripts/check-layering.sh [SOURCE_ROOT]
#
# SOURCE_ROOT is App's folder (default: app/ beside this script).
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)/app}

if ! command -v ctags >/dev/null || ! ctags --version 2>/dev/null | grep -q 'Universal Ctags'; then
  echo "check-layering: Universal Ctags is needed (Debian package universal-ctags)" >&2
  exit 2
fi

# The free functions that a header declares at global scope, one per line.
free_functions() {
  ctags -x --languages=C++ --kinds-c++=+p --_xformat='%{name}	%{scope}	%{kind}' "$root/$1" 2>/dev/null |
    awk -F'\t' '$2 == "" && $3 == "prototype" { print $1 }'
}

# The static member functions that a header declares without defining them,
# one "Class::name" per line.
static_methods() {
  ctags -x --languages=C++ --kinds-c++=+p --fields-C++=+{properties} \
    --_xformat='%{name}	%{scope}	%{kind}	%{C++.properties}' "$root/$1" 2>/dev/null |
    awk -F'\t' '$2 != "" && $3 == "prototype" && $4 ~ /(^|,)static(,|$)/ { print $2 "::" $1 }'
}

# The member functions that the sources outside platform/api/ define, one
# "Class::name" per line.
implemented=$(cd "$root" && find . -name '*.cpp' -not -path './platform/api/*' -print0 |
  xargs -0 -r ctags -x --languages=C++ --_xformat='%{scope}::%{name}	%{kind}' 2>/dev/null |
  awk -F'\t' '$2 == "function" && $1 !~ /^::/ { print $1 }' | sort -u)

allowed() {
  local header=$1
  case $header in
    global/* | model/* | platform/api/*) return 0 ;;
    BuildSettings.h) return 0 ;;
    platform/*/*) return 1 ;;
    platform/*.h)
      # An interface: no implementation of the same name beside it.
      [ ! -e "$root/${header%.h}.cpp" ] && [ -e "$root/$header" ]
      return ;;
  esac
  return 1
}

status=0
checked=0
while IFS= read -r file; do
  checked=$((checked + 1))
  while IFS=: read -r line header; do
    if ! allowed "$header"; then
      echo "app/$file:$line: includes \"$header\", above the foundation"
      status=1
    elif [[ $header == platform/*.h && $header != platform/api/* && -e $root/$header ]]; then
      for function in $(free_functions "$header"); do
        echo "app/$file:$line: includes \"$header\", whose $function() an implementation defines"
        status=1
      done
    fi
    if [[ $header == platform/*.h && -e $root/$header ]]; then
      for method in $(static_methods "$header"); do
        # (A here-string: grep -q ending a pipe early fails it under pipefail.)
        if grep -qxF "$method" <<<"$implemented"; then
          echo "app/$file:$line: includes \"$header\", whose $method() an implementation defines"
          status=1
        fi
      done
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$root/$file" |
           sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1:\2/' || true)
done < <(cd "$root" && find global -name '*.h' -o -name '*.cpp' | sort)

if [ $status -ne 0 ]; then
  echo "global/ holds start-up, storage, styling, device type and shared helpers: move what needs more to a folder above it; implementations are handed over by the program's entry"
  exit 1
fi
echo "check-layering: $checked files of global/ include nothing above the foundation"
