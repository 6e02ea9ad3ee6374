# The test command's temporary folder, sourced by tools/test.sh: the tests, and the programs they start,
# inherit it as TMPDIR wherever their test program gives them no folder of its own, so a log found
# there was written by the run and not by another program of the machine running meanwhile.

# zym_run_temp BUILD: makes the run's folder, empty, inside the build's test output and exports it as
# TMPDIR (with the trailing '/' the designer's temporary folder has).
zym_run_temp() {
  ZYM_RUN_TEMP="$1/Testing/Temporary/run"
  rm -rf "$ZYM_RUN_TEMP"
  mkdir -p "$ZYM_RUN_TEMP"
  export TMPDIR="$ZYM_RUN_TEMP/"
}

# zym_stray_logs: the designer's logs the run left in its folder, one a line.
zym_stray_logs() {
  find "$ZYM_RUN_TEMP" -maxdepth 1 -name 'Zymora.*.log' 2>/dev/null
}
