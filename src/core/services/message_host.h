#pragma once
// Where a service shows a floating message for the screen that started its
// work: the screen hands one in, and the service asks it whether the screen
// is still shown before it says anything.
#include <QColor>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

struct FloatingMessage {
    QString text;
    // A red message with a white error icon, else the default colours.
    bool isError = false;
    std::optional<QString> actionLabel{};
    std::function<void()> action{};
    std::chrono::milliseconds displayTime{4000};
    // Stays until its action is used, it is dismissed or another replaces it.
    bool persistent = false;
    // A close button at the end, for a notice that waits for the user.
    bool closable = false;
    // A white glyph before the text (a Material Icons name); an error without
    // one shows the error glyph.
    QString icon{};
    // The fill instead of the default one (red for an error).
    QColor color{};
    // A system notice shown in the window: it stays beside the other messages
    // and replaces only the notice with the same key; a screen's messages
    // leave it alone.
    QString noticeKey{};
};

class MessageHost {
  public:
    virtual ~MessageHost() = default;
    virtual bool isShown() const = 0;
    virtual void hideCurrent() = 0;
    virtual void show(const FloatingMessage& message) = 0;
};
