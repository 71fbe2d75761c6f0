#pragma once
// Opens the desktop's own network settings, for a connection that failed.
// The registry holds none where the desktop offers no such settings.
class NetworkSettings {
  public:
    virtual ~NetworkSettings() = default;
    // False when the settings could not be started.
    virtual bool open() = 0;
};
