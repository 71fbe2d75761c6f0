#pragma once
// The configuration file ".env" compiled into the App: key=value lines, loaded
// once at start-up before anything reads it.
#include <QHash>
#include <QString>
#include <stdexcept>

class ConfigurationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AppConfig {
public:
    AppConfig() = default;
    // Throws ConfigurationError when the text holds no entry at all.
    static AppConfig parse(const QString& text);
    // Throws ConfigurationError when the file is missing, unreadable or empty.
    static AppConfig loadFile(const QString& path);

    static const AppConfig& current();
    static void setCurrent(AppConfig config);

    QString value(const QString& key) const { return m_values.value(key); }
    bool contains(const QString& key) const { return m_values.contains(key); }
    void set(const QString& key, const QString& value) { m_values.insert(key, value); }

    // The server's base URL without a trailing "/". Debug builds fall back to a
    // local development server; release builds have none (start-up refuses to
    // run without API_URL).
    QString apiUrl() const;
    QString codeVersion() const { return value(QStringLiteral("CODE_VERSION")); }
    QString nameVersion() const { return value(QStringLiteral("NAME_VERSION")); }

    static constexpr const char* kDevelopmentApiUrl = "http://127.0.0.1:8787";

private:
    QHash<QString, QString> m_values;
};
