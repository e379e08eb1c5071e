# check DESCRIPTION EXPECTED ACTUAL, and finish: the plain assertion helpers of the shell tests.
check() {
  if [ "$2" == "$3" ]; then
    echo "ok   - $1"
  else
    echo "FAIL - $1: expected [$2], got [$3]"
    FAILURES=$(( ${FAILURES:-0} + 1 ))
  fi
}

finish() {
  echo "${FAILURES:-0} check(s) failed"
  # What the last client said explains most failures of a run nobody can watch again.
  if [ "${FAILURES:-0}" -ne 0 ] && [ -s "${WORK:-}/client.log" ]; then
    echo "--- last lines of the client's output:"
    tail -n 30 "$WORK/client.log" | cut -c1-300
  fi
  [ "${FAILURES:-0}" -eq 0 ]
}
