#pragma once
// The "rate N" line of a bms device: the device sends every channel it sends at all (its receiving
// channels that are not off) by itself, one after the other, all at one period, so that N frames a second
// go out in all; requests of the program are still answered on top. A load generator for benchmarks: the
// demo pack at full bus load.
#include <string>
#include <vector>

class CFrameRate {
public:
    // "rate N" with N above 0 (frames per second); false with a message otherwise.
    static bool Parse(const std::vector<std::string>& words, double* rate, std::string* error);
    // The period of every channel when a round of all of them is `framesPerRound` frames.
    static double Period(double rate, unsigned long long framesPerRound);
};
