#pragma once

struct MathUtils {
    // Nearest integer, a value exactly halfway going to the even neighbour. Independent of the
    // floating-point rounding mode. Values outside the int range saturate; NaN gives 0.
    static int RoundToInt(float value);
    static float Clamp01(float value);
    // True when a and b differ by no more than float noise (relative 1e-6, absolute 8 epsilon).
    static bool Approximately(float a, float b);
    // a + b, held at the int range's ends instead of overflowing (stored counters may hold any
    // int).
    static int SaturatingAdd(int a, int b);
};
