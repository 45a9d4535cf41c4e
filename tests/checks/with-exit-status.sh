#!/bin/sh
# Runs a command, then prints its exit status on a line of its own
# ("exit status N") and exits 0: a CTest PASS_REGULAR_EXPRESSION, which looks
# at the output alone, can then ask for the words and the status together.
#
#   tests/checks/with-exit-status.sh COMMAND [ARGS...]
"$@"
echo "exit status $?"
