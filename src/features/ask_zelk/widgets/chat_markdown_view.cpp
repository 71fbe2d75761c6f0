/*
 * Shows one assistant message as Markdown in a browser widget that never scrolls but grows to the
 * height of its text. The constructor prepares the text with keepSoftBreaks() and routes clicks
 * through activateLink(). Layouts get their sizes from naturalWidth() and heightForWidth(), and
 * resizeEvent() then fixes the height that matches the actual width.
 */
#include "features/ask_zelk/widgets/chat_markdown_view.h"

#include "features/ask_zelk/utils/chat_links.h"
#include "ui/theme/theme_follow.h"

#include <QAbstractTextDocumentLayout>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>
#include <memory>

ChatMarkdownView::ChatMarkdownView(const QString& markdown, QWidget* parent) : QTextBrowser(parent)
{
    setObjectName(QStringLiteral("markdownView"));
    // The browser must not navigate by itself, which would replace the message; a click only emits
    // anchorClicked, handled below.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    setContextMenuPolicy(Qt::NoContextMenu);
    viewport()->setAutoFillBackground(false);
    ThemeFollow::track(this, [this](bool dark) {
        setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; color: %1; }")
                          .arg(dark ? QStringLiteral("#FFFFFF") : QStringLiteral("#1A1A1A")));
    });
    QFont font = this->font();
    font.setPixelSize(15);
    document()->setDefaultFont(font);
    document()->setDocumentMargin(0);
    document()->setMarkdown(keepSoftBreaks(markdown),
                            QTextDocument::MarkdownFeatures(QTextDocument::MarkdownDialectGitHub |
                                                            QTextDocument::MarkdownNoHTML));
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) { activateLink(url); });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
}

int ChatMarkdownView::naturalWidth() const
{
    // The width the text takes unwrapped, measured on a copy in the font it is
    // drawn with: the document's own layout holds the width it was last
    // squeezed to, down to one letter per line.
    const QFont font = document()->defaultFont();
    // Measured again only when the font changed; a negative width means not measured yet. An ideal
    // width of 120.3 is rounded up to 121 and gets 2 pixels of slack, giving 123.
    if (m_naturalWidth < 0 || font != m_naturalFont) {
        const std::unique_ptr<QTextDocument> probe(document()->clone());
        probe->setDefaultFont(font);
        probe->setTextWidth(-1);
        m_naturalWidth = static_cast<int>(std::ceil(probe->idealWidth())) + 2;
        m_naturalFont = font;
    }
    return m_naturalWidth;
}

// Markdown joins lines separated by a single newline into one paragraph, while two trailing spaces
// force a break. So "a\nb" becomes "a  \nb". Code blocks, fence lines, blank lines and a line
// followed by a blank line, a fence or nothing stay as they are.
QString ChatMarkdownView::keepSoftBreaks(const QString& markdown)
{
    const QStringList lines = markdown.split(u'\n');
    static const QRegularExpression fence(QStringLiteral(R"(^\s{0,3}(```|~~~))"));
    QStringList out;
    bool inCode = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        // The closing fence has already turned inCode off when it reaches the condition below,
        // which is why that condition tests for a fence again.
        if (fence.match(line).hasMatch())
            inCode = !inCode;
        const bool nextIsText = i + 1 < lines.size() && !lines[i + 1].trimmed().isEmpty() &&
                                !fence.match(lines[i + 1]).hasMatch();
        if (!inCode && !line.trimmed().isEmpty() && nextIsText && !fence.match(line).hasMatch() &&
            !line.endsWith(QStringLiteral("  ")))
            line += QStringLiteral("  ");
        out << line;
    }
    return out.join(u'\n');
}

QStringList ChatMarkdownView::linkTargets() const
{
    QStringList targets;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        // Goes by fragments of equal format, so a link that is partly bold is listed once for each
        // piece.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                targets << format.anchorHref();
        }
    }
    return targets;
}

bool ChatMarkdownView::activateLink(const QUrl& href)
{
    if (href.isEmpty())
        return false;
    return openChatLink(href);
}

// Images are never fetched nor read, whatever the text names.
QVariant ChatMarkdownView::loadResource(int, const QUrl&)
{
    return {};
}

// Lays the live document out at the asked width, reads the height and puts the old width back, so
// that asking for a size leaves the display unchanged.
int ChatMarkdownView::heightForWidth(int width) const
{
    // The text is laid out in the viewport: the frame (if the style draws one) is around it.
    const int chrome = 2 * frameWidth();
    QTextDocument* doc = document();
    const qreal saved = doc->textWidth();
    // At least 1, because a negative text width would switch wrapping off.
    doc->setTextWidth(std::max(1, width - chrome));
    const int height = static_cast<int>(std::ceil(doc->size().height())) + chrome;
    doc->setTextWidth(saved);
    return height;
}

QSize ChatMarkdownView::sizeHint() const
{
    const int width = naturalWidth() + 2 * frameWidth();
    return {width, heightForWidth(width)};
}

QSize ChatMarkdownView::minimumSizeHint() const
{
    // The height follows the current width, counted as at least 40, so a narrow bubble still asks
    // for room for all its wrapped lines.
    return {40, heightForWidth(std::max(40, width()))};
}

void ChatMarkdownView::resizeEvent(QResizeEvent* event)
{
    QTextBrowser::resizeEvent(event);
    document()->setTextWidth(viewport()->width());
    // Setting the height triggers another resize event; the comparison ends that cycle once the
    // height fits the width.
    const int wanted = heightForWidth(width());
    if (height() != wanted)
        setFixedHeight(wanted);
}
