// Built into the browser program under the sanitizers only: the web engine it loads leaks and
// frees with a mismatched delete inside its own library. The program says so itself, so that
// wherever it runs (by hand, or as the child of a test that checks its own leaks) the checks
// stay off unless the caller's ASAN_OPTIONS names them.
extern "C" const char *__asan_default_options()
{
    return "new_delete_type_mismatch=0:detect_leaks=0";
}
