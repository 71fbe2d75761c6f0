#pragma once
// The assistant's text rendered as Markdown: no HTML, no images fetched or
// read, not selectable, single line breaks kept, links opened only through
// openChatLink. As tall as its text at the width it is given.
#include <QTextBrowser>

class ChatMarkdownView : public QTextBrowser {
    Q_OBJECT
  public:
    explicit ChatMarkdownView(const QString& markdown, QWidget* parent = nullptr);

    // A single line break inside a paragraph becomes a hard break (code blocks are left alone).
    static QString keepSoftBreaks(const QString& markdown);
    // The links the user may click, in order.
    QStringList linkTargets() const;
    // What a click on the link `href` does; public for tests.
    bool activateLink(const QUrl& href);

    QVariant loadResource(int type, const QUrl& name) override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    int naturalWidth() const;

    mutable int m_naturalWidth = -1;
    mutable QFont m_naturalFont;
};
