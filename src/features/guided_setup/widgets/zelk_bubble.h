#pragma once
// The assistant's speech bubble: after `delay` it fades and slides in with
// three typing dots, and 520 ms later shows its optional title, its text and
// the note under it. The wait starts when the bubble is built and is never
// restarted.
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <optional>

class DeskLabel;
class QVBoxLayout;

class ZelkBubble : public QWidget {
    Q_OBJECT
  public:
    static constexpr std::chrono::milliseconds kTypingTime{520};

    struct Spec {
        QString text = {};
        std::optional<QString> title = {};
        std::optional<QString> note = {};
        std::chrono::milliseconds delay{0};
        bool showAvatar = true;
    };
    explicit ZelkBubble(Spec spec, QWidget* parent = nullptr);

    bool isTyping() const { return m_typing; }
    // Replaces the texts (the bubble keeps its timing).
    void setTexts(const QString& text, const std::optional<QString>& note);
    // Replaces the title of a bubble built with one.
    void setTitle(const QString& title);
    QString text() const;
    std::optional<QString> note() const;

  private:
    void finishTyping();
    class Body;

    Spec m_spec;
    bool m_typing = true;
    Body* m_body;
    QWidget* m_dots;
    DeskLabel* m_title = nullptr;
    DeskLabel* m_text;
    DeskLabel* m_note;
};
