#pragma once
// Delays between reconnection attempts: doubling from a first delay up to a
// ceiling, each spread at random by a factor around its value so that many
// clients dropped together do not come back in step.
#include <functional>

class ReconnectionBackoff {
  public:
    // `random` gives numbers in [0, 1); tests pass fixed ones.
    using RandomSource = std::function<double()>;

    ReconnectionBackoff(int firstDelayMs, int maxDelayMs, double randomizationFactor,
                        RandomSource random = {});

    // The delay before the next attempt; each call counts one attempt.
    int nextDelayMs();
    void reset() { m_attempts = 0; }
    int attempts() const { return m_attempts; }

  private:
    int m_firstDelayMs;
    int m_maxDelayMs;
    double m_randomizationFactor;
    RandomSource m_random;
    int m_attempts = 0;
};
