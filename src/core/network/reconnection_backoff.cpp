#include "core/network/reconnection_backoff.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cmath>

ReconnectionBackoff::ReconnectionBackoff(int firstDelayMs, int maxDelayMs, double randomizationFactor,
                                         RandomSource random)
    : m_firstDelayMs(firstDelayMs), m_maxDelayMs(maxDelayMs), m_randomizationFactor(randomizationFactor),
      m_random(random ? std::move(random)
                      : RandomSource([] { return QRandomGenerator::global()->generateDouble(); }))
{
}

int ReconnectionBackoff::nextDelayMs()
{
    // The exponent stops growing once the ceiling is passed, so the count can run for ever.
    const int exponent = std::min(m_attempts, 30);
    ++m_attempts;
    double delay = m_firstDelayMs * std::pow(2.0, exponent);
    // Uniform in [delay × (1 − factor), delay × (1 + factor)).
    delay += (2 * m_random() - 1) * m_randomizationFactor * delay;
    return static_cast<int>(std::clamp(delay, 0.0, static_cast<double>(m_maxDelayMs)));
}
