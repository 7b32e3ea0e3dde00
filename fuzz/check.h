#pragma once
// A property that must hold for every input: on a mismatch the fuzz target
// names the broken condition and stops with a trap, which libFuzzer reports
// as a crash and keeps the input of.

#include <cstdio>

#define PK_FUZZ_CHECK(condition)                                                                 \
    do {                                                                                         \
        if (!(condition)) {                                                                      \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition); \
            __builtin_trap();                                                                    \
        }                                                                                        \
    } while (0)
