#pragma once
// The network settings of the desktop: GNOME's or KDE's settings on their
// network page (the session's own desktop first), else NetworkManager's
// connection editor, the first one installed. Started as a program of its own
// by a fixed name and arguments, never through a shell.
#include "core/platform/network_settings.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class DesktopNetworkSettings : public NetworkSettings {
  public:
    struct Command {
        QString program; // the full path found
        QStringList arguments;
        bool operator==(const Command&) const = default;
    };

    // The settings program to start, looked for in `paths` (none: the PATH), the
    // desktop named by `desktop` (XDG_CURRENT_DESKTOP's form) first.
    static std::optional<Command> find(const QString& desktop, const QStringList& paths = {});
    // The layer for this session, or none when no settings program is installed.
    static std::shared_ptr<NetworkSettings> forThisSession();

    explicit DesktopNetworkSettings(Command command);
    bool open() override;
    const Command& command() const { return m_command; }

  private:
    Command m_command;
};
