# The scripts' build folders, each of one script's own and kept apart so that none rebuilds
# another's; sourced by the scripts.
#   build/release   the game as released, without the tests: play.sh, screenshot.sh
#   build/test      the tests, as released: test.sh
#   build/sanitize  the tests with AddressSanitizer and UndefinedBehaviorSanitizer: test.sh
#   build/bench     the benchmarks, as released: bench.sh

# The value of internal entry $2 in CMake cache $1.
cache_entry() { sed -n "s/^$2:INTERNAL=//p" "$1"; }

# Configures build folder $1 with Ninja and the options that follow. A folder that CMake would
# refuse, one configured with another generator or in another place, is started afresh.
configure() {
    local folder=$1 cache=$1/CMakeCache.txt
    shift
    if [ -f "$cache" ] && { [ "$(cache_entry "$cache" CMAKE_GENERATOR)" != Ninja ] ||
        ! [ "$(cache_entry "$cache" CMAKE_HOME_DIRECTORY)" -ef . ] ||
        ! [ "$(cache_entry "$cache" CMAKE_CACHEFILE_DIR)" -ef "$folder" ]; }; then
        echo "$folder was configured with another generator or elsewhere: configuring it afresh"
        rm -rf "$folder"
    fi
    cmake -S . -B "$folder" -G Ninja "$@"
}

# The game as released; warnings are shown, not fatal.
configure_release() {
    configure build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
        -DKESTRUNE_SANITIZE=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR=OFF
}
