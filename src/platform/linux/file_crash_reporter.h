#pragma once
// Crash reports as text files under <data folder>/crash-reports, with anything
// that looks like a token or password blanked out.
#include "core/platform/crash_reporter.h"

class FileCrashReporter : public CrashReporter {
public:
    explicit FileCrashReporter(QString directory);
    void setCollectionEnabled(bool enabled) override { m_enabled = enabled; }
    bool isCollectionEnabled() const override { return m_enabled; }
    void recordError(const QString& message, const QString& stack, bool fatal) override;

    static QString redact(QString text);

private:
    QString m_directory;
    bool m_enabled = false;
    int m_sequence = 0;
};
