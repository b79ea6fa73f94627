/*
 * Checks the value of a rate line and turns a total frame rate into a per-channel period.
 */
#include "tools/devsim/framerate.h"

#include "tools/devsim/words.h"

bool CFrameRate::Parse(const std::vector<std::string>& w, double* rate, std::string* error)
{
    unsigned long long n = 0;
    if (w.size() != 2 || !words::Unsigned(w[1], &n) || n == 0 || n > 1000000) {
        *error = "rate needs a number of frames per second from 1 to 1000000";
        return false;
    }
    *rate = (double)n;
    return true;
}

double CFrameRate::Period(double rate, unsigned long long framesPerRound)
{
    // For example, 40 frames at 1000 a second give 0.04 s.
    return rate > 0 && framesPerRound > 0 ? (double)framesPerRound / rate : 1.0;
}
