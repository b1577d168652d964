// A module with one C entry point, loaded at run time by its file name.
extern "C" __attribute__((visibility("default"))) int zq_probe_answer(int x) { return x * 2 + 1; }
