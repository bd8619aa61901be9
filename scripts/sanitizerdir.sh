# The build folder and CMake option of one sanitizer, sourced by the sanitizer scripts.
#   sanitizer_dir asan|tsan   sets $sanitizer, $build and $option (exits 2 on anything else)
sanitizer_dir() {
    sanitizer="$1"
    case "$sanitizer" in
        asan) build="${ZQ_ASAN_BUILD_DIR:-$here/build-asan}" option=-DZQ_ASAN=ON ;;
        tsan) build="${ZQ_TSAN_BUILD_DIR:-$here/build-tsan}" option=-DZQ_TSAN=ON ;;
        *)
            echo "usage: $0 asan|tsan [ctest arguments...]" >&2
            exit 2
            ;;
    esac
}
