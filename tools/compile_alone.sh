#!/bin/sh
# The compiler launcher of the check that compiles every header and source file on its
# own (cmake/compile_alone.cmake): runs the compile command, which holds -fsyntax-only and
# so writes no object, then leaves an empty object file where the command names one, so
# that the build takes the check as done until the file or a header it reads changes.
set -e
out=
previous=
for arg in "$@"; do
  [ "$previous" = "-o" ] && out=$arg
  previous=$arg
done
"$@"
[ -z "$out" ] || : >"$out"
