/*
 * Picks an installed network settings program and starts it. find() takes the fixed candidate
 * list, moves those of the session's desktop to the front and returns the first one found
 * installed. forThisSession() wraps that result, and open() later starts the stored command.
 */
#include "platform/linux/desktop_network_settings.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>

namespace {
struct Candidate {
    const char* desktop; // matched in XDG_CURRENT_DESKTOP; none for any desktop
    const char* program;
    QStringList arguments;
};

// In the order they are tried, a session's own desktop moving first.
QList<Candidate> candidates()
{
    return {
        {"GNOME", "gnome-control-center", {QStringLiteral("network")}},
        {"KDE", "systemsettings", {QStringLiteral("kcm_networkmanagement")}},
        {"KDE", "systemsettings5", {QStringLiteral("kcm_networkmanagement")}},
        {nullptr, "nm-connection-editor", {}},
    };
}

bool belongsTo(const Candidate& candidate, const QString& desktop)
{
    // The editor without a desktop never counts as belonging, so it stays behind the session's own
    // programs.
    if (!candidate.desktop)
        return false;
    // Whole names are compared: "ubuntu:GNOME" splits into "ubuntu" and "GNOME" and so matches
    // GNOME.
    const QStringList names = desktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return names.contains(QLatin1String(candidate.desktop), Qt::CaseInsensitive);
}
} // namespace

std::optional<DesktopNetworkSettings::Command> DesktopNetworkSettings::find(const QString& desktop,
                                                                            const QStringList& paths)
{
    QList<Candidate> ordered = candidates();
    // Stable, so the listed order holds within both groups: "KDE" gives systemsettings,
    // systemsettings5, gnome-control-center, nm-connection-editor.
    std::stable_partition(ordered.begin(), ordered.end(),
                          [&desktop](const Candidate& c) { return belongsTo(c, desktop); });
    for (const Candidate& candidate : ordered) {
        const QString program = QStandardPaths::findExecutable(QLatin1String(candidate.program), paths);
        if (!program.isEmpty())
            return Command{program, candidate.arguments};
    }
    return std::nullopt;
}

std::shared_ptr<NetworkSettings> DesktopNetworkSettings::forThisSession()
{
    const std::optional<Command> command = find(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    if (!command)
        return nullptr;
    return std::make_shared<DesktopNetworkSettings>(*command);
}

DesktopNetworkSettings::DesktopNetworkSettings(Command command) : m_command(std::move(command)) {}

bool DesktopNetworkSettings::open()
{
    // Detached, so the settings program can outlive this one; the result tells only whether it
    // started.
    return QProcess::startDetached(m_command.program, m_command.arguments);
}
